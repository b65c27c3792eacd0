/*
 * Keeps a fixed-size ring of timestamped screen points. Initialisation sizes and empties it, and
 * each add writes the next slot, overwriting the oldest once the ring is full.
 */
#include "render/view/geo_touch_record.h"

#include <algorithm>
#include <cmath>

TouchRecord::TouchRecord(int32_t capacity) { touch_record_init(*this, capacity); }

void touch_record_init(TouchRecord& record, int32_t capacity) {
    // Capacity is clamped to at least 1, so the modulo in touch_record_add never divides by zero.
    record.capacity = std::max(capacity, 1);
    record.times.assign(static_cast<size_t>(record.capacity), 0.0);
    record.screenXYs.assign(static_cast<size_t>(record.capacity), GeoXYFloat{0, 0});
    record.index = -1;
    record.size = 0;
}

void touch_record_add(TouchRecord& record, double time, float x, float y) {
    if (record.capacity <= 0) touch_record_init(record, 1);
    // With capacity 3, index runs -1, 0, 1, 2, 0, while size stops at 3.
    record.index = (record.index + 1) % record.capacity;
    record.screenXYs[static_cast<size_t>(record.index)] = {x, y};
    record.times[static_cast<size_t>(record.index)] = time;
    record.size = std::min(record.size + 1, record.capacity);
}

GeoXYFloat unit_vector_between(float x1, float y1, float x2, float y2) {
    const double dx = static_cast<double>(x1) - x2, dy = static_cast<double>(y1) - y2;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0)) return {0, 0};
    return {static_cast<float>(dx / d), static_cast<float>(dy / d)};
}
