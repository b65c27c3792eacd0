// Growable array of engine points with an inline store of 128 points.
#pragma once

#include <cstdint>

struct qx_xyz {
    int32_t x, y, z;
};

enum { QX_POINT_INLINE = 128 };

struct qx_point_array {
    qx_xyz* heap;  // nullptr while the inline store is used
    int count;
    int capacity;  // 0 in a zero-filled record means the inline 128
    qx_xyz inline_store[QX_POINT_INLINE];
};

// Inline: they run once per point while tiles are drawn.
inline qx_xyz* qx_point_array_items(qx_point_array* array) {
    return array->heap ? array->heap : array->inline_store;
}
inline int qx_point_array_capacity(const qx_point_array* array) {
    return array->capacity > 0 ? array->capacity : QX_POINT_INLINE;
}
// 0, or QX_STATUS_NO_MEMORY with the array unchanged.
int qx_point_array_reserve(qx_point_array* array, int needed);
// 0, or QX_STATUS_NO_MEMORY with the array unchanged.
inline int qx_point_array_append(qx_point_array* array, int32_t x, int32_t y, int32_t z) {
    if (array->count >= qx_point_array_capacity(array)) {
        int status = qx_point_array_reserve(array, array->count + 1);
        if (status != 0) return status;
    }
    qx_point_array_items(array)[array->count++] = qx_xyz{x, y, z};
    return 0;
}
// Count 0, capacity 128, back to the inline store.
void qx_point_array_reset(qx_point_array* array);
// Count 0; the storage stays for the next use.
void qx_point_array_clear(qx_point_array* array);
