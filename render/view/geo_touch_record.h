// The map view's ring of recent touch samples and the small vector helper its gestures use.
#pragma once

#include <cstdint>
#include <vector>

#include "render/base/geo_xy.h"

// The last `capacity` samples of a finger (or of two fingers written in pairs); `index` is the
// newest slot (-1 when empty) and `size` the number of valid slots.
struct TouchRecord {
    TouchRecord() = default;
    explicit TouchRecord(int32_t capacity);

    int32_t capacity = 0;
    std::vector<double> times;
    std::vector<GeoXYFloat> screenXYs;
    int32_t index = -1;
    int32_t size = 0;

    // The slot of the oldest valid sample.
    int32_t oldest() const { return (index + capacity - size + 1) % capacity; }
    void clear() {
        index = -1;
        size = 0;
    }
};

void touch_record_init(TouchRecord& record, int32_t capacity);
void touch_record_add(TouchRecord& record, double time, float x, float y);
// The unit vector from (x2, y2) towards (x1, y1); (0, 0) when the points coincide.
GeoXYFloat unit_vector_between(float x1, float y1, float x2, float y2);
