// Point array growth: capacity + min(capacity, 64) until the request fits.
#include "engine/base/qx_point_array.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/qx_status.h"

int qx_point_array_reserve(qx_point_array* array, int needed) {
    int capacity = qx_point_array_capacity(array);
    if (needed <= capacity) return QX_STATUS_OK;
    // Negative requests and requests above 2^26 points fail before anything is allocated.
    if (needed < 0 || needed > (1 << 26)) return QX_STATUS_NO_MEMORY;
    while (capacity < needed) capacity += capacity < 64 ? capacity : 64;
    // Example: at capacity 128 with 200 needed, the loop adds 64 twice, so room for 256 points is
    // allocated.
    qx_xyz* items = (qx_xyz*)malloc((size_t)capacity * sizeof(qx_xyz));
    if (!items) return QX_STATUS_NO_MEMORY;
    // Copies from whichever store is current; when the inline store was in use the heap is nullptr
    // and freeing it does nothing.
    memcpy(items, qx_point_array_items(array), (size_t)array->count * sizeof(qx_xyz));
    free(array->heap);
    array->heap = items;
    array->capacity = capacity;
    return QX_STATUS_OK;
}

void qx_point_array_reset(qx_point_array* array) {
    free(array->heap);
    array->heap = nullptr;
    array->count = 0;
    array->capacity = QX_POINT_INLINE;
}

void qx_point_array_clear(qx_point_array* array) { array->count = 0; }
