// Point array growth: capacity + min(capacity, 64) until the request fits.
#include "engine/qx_point_array.h"

#include <cstdlib>
#include <cstring>

#include "engine/qx_status.h"

namespace {
int _qx_capacity(const qx_point_array* a) {
    return a->capacity > 0 ? a->capacity : QX_POINT_INLINE;
}
}  // namespace

qx_xyz* qx_point_array_items(qx_point_array* array) {
    return array->heap ? array->heap : array->inline_store;
}

int qx_point_array_reserve(qx_point_array* array, int needed) {
    int capacity = _qx_capacity(array);
    if (needed <= capacity) return QX_STATUS_OK;
    if (needed < 0 || needed > (1 << 26)) return QX_STATUS_NO_MEMORY;
    while (capacity < needed) capacity += capacity < 64 ? capacity : 64;
    qx_xyz* items = (qx_xyz*)malloc((size_t)capacity * sizeof(qx_xyz));
    if (!items) return QX_STATUS_NO_MEMORY;
    memcpy(items, qx_point_array_items(array), (size_t)array->count * sizeof(qx_xyz));
    free(array->heap);
    array->heap = items;
    array->capacity = capacity;
    return QX_STATUS_OK;
}

int qx_point_array_append(qx_point_array* array, int32_t x, int32_t y, int32_t z) {
    int status = qx_point_array_reserve(array, array->count + 1);
    if (status != QX_STATUS_OK) return status;
    qx_point_array_items(array)[array->count++] = qx_xyz{x, y, z};
    return QX_STATUS_OK;
}

void qx_point_array_reset(qx_point_array* array) {
    free(array->heap);
    array->heap = nullptr;
    array->count = 0;
    array->capacity = QX_POINT_INLINE;
}

void qx_point_array_clear(qx_point_array* array) { array->count = 0; }
