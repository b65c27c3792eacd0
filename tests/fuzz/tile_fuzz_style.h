// The style the tile fuzzer decodes with, shared with the writer of its seeds: types 0 to 63,
// the sample city's types with the object types of the delivered style (so its tiles decode
// whole), every other type the type modulo 6.
#pragma once

#include <cstdint>

#include "engine/draw/qx_style.h"

inline qx_style_set tileFuzzStyle() {
    qx_style_set set;
    set.type_num = 64;
    set.types.assign(64, qx_style_entry{});
    set.order.assign(64, -1);
    for (int t = 0; t < 64; ++t) set.types[(size_t)t].obj_type = (uint8_t)(t % 6);
    // Places and stations are points, water, parks and homes areas, roads lines, the subway
    // its own line kind, buildings the building kind.
    const int kinds[][2] = {{2, 0}, {3, 1}, {4, 1}, {5, 1}, {10, 3}, {11, 3}, {12, 3}, {13, 0}, {16, 4}, {41, 5}};
    for (const auto& [type, kind] : kinds) set.types[(size_t)type].obj_type = (uint8_t)kind;
    return set;
}
