// Drawing one map tile with cairo and the records it hands back: labels, buildings, lost data.
#pragma once

#include <cstdint>

#include "engine/base/qx_frame.h"
#include "engine/data/qx_tile.h"

// A label to be laid out and drawn by the renderer. Anchors are tile pixels, y to the south.
struct _qx_label {
    const char* text;  // zero-terminated GB18030, in the thread's string pool
    uint32_t font_color;         // 0x00RRGGBB
    uint32_t font_stroke_color;  // the halo
    int32_t icon;
    int32_t style;               // 0 for line labels
    _qx_point* points;
    int32_t point_count;
    int32_t priority;
    int32_t type;
    int32_t color_index;
    int32_t font_size;
    int32_t font_stroke_width;
    int32_t first_point_index;   // engine-internal: index into the thread's point pool
};

// A building outline to be raised in 3-D; points are tile pixels with their codes.
struct _qx_building {
    int32_t first_point_index;  // engine-internal
    _qx_point* points;
    uint16_t piece_marks;
    int32_t point_count;
    int32_t height;
    int32_t crosses_tile;       // 1 when any outline point lies outside the tile
    int32_t reserved[3];        // not written by the engine
};

// Loads and draws tile (x, y, zoom) into the thread's pixel buffer. The labels (count in
// *label_count), or nullptr with count 0 and the error in the thread's error code. Results stay
// valid until the next render or qx_clear_render_results on the same thread.
_qx_label* qx_render_tile(int x, int y, int zoom, int* label_count);

// Draws tile (x, y, zoom) from data tiles already decoded (in load order), without any region
// file: the drawing half of qx_render_tile, shared with tools and benchmarks.
_qx_label* qx_render_decoded(int x, int y, int zoom, const qx_decoded_tile* const* tiles, int tile_count,
                             int* label_count);

// The buildings of the last render on the calling thread (point pointers filled each call).
_qx_building* qx_get_tile_buildings(int* count);
// The lost-data records of the last render or region statistics on the calling thread.
_qx_lostdata* qx_get_lost_data_list(int* count);
