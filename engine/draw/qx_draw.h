// Internal state of tile drawing: feature references, type chains, the pen, label and building lists.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/qx_frame.h"
#include "engine/draw/qx_render.h"
#include "engine/draw/qx_style.h"
#include "engine/data/qx_tile.h"

// A feature as drawn: its line chain (previous and next piece) and the next head of its type.
struct qx_feature_ref {
    const qx_decoded_tile* tile;
    const qx_feature* f;
    int prev = -1, next = -1;
    int next_of_type = -1;
};

struct qx_type_chain {
    int head = -1, tail = -1;
};

struct qx_pen {
    uint32_t fill = 0, stroke = 0;
    double line_width = 0, casing_width = 0;
    bool has_casing = false;
    int dash_len = 0, line_type = 0, icon = 0;
    bool label_on = false;
    uint32_t font_color = 0, font_stroke_color = 0;
    int font_size = 0, font_stroke_width = 0, label_style = 0, priority = 0;
};

enum { QX_STRING_BLOCK = 1024, QX_LABEL_INLINE = 64, QX_BUILDING_INLINE = 32 };

struct qx_string_block {
    char text[QX_STRING_BLOCK];
    uint16_t fill;
    uint16_t capacity;
};

// Hangs on the render context (context->drawing) from the first drawing on the thread.
struct qx_drawing {
    std::vector<qx_feature_ref> refs;
    std::vector<qx_type_chain> chains;  // one per style type
    std::vector<std::unique_ptr<qx_string_block>> pool;
    std::vector<_qx_label> labels;  // capacity grows by min(capacity, 128)
    std::vector<_qx_building> buildings;  // capacity grows by min(capacity, 32)
    qx_pen pen;
    // The pen last worked out from a style entry, at a zoom and scale; reset every render.
    const qx_style_entry* pen_entry = nullptr;
    int pen_zoom = 0, pen_mul = 0;
    qx_pen pen_of_entry;
    const qx_style_set* style = nullptr;
    int zoom = 0;
    int mul = 1;  // pixels per unit
    int32_t x0 = 0, y0 = 0;  // tile corner in units
    int size = 256;          // tile size in pixels
    std::vector<_qx_point> clipped;  // scratch for clipping
    std::vector<int> buckets[6];  // scratch: the types drawn, by object type
    std::vector<std::vector<uint64_t>> candidates;  // scratch: the pieces of each tile that may link
};

qx_drawing* _qx_drawing_of(qx_render_context* c);
void _qx_drawing_clear_results(qx_render_context* c);
// Empties the label and building lists and the string pool for the next render on the thread,
// keeping their storage.
void _qx_drawing_reuse(qx_drawing* d);

// References and chains: one reference per feature (named ones only with named_only), line
// pieces linked across tiles, rings cut, heads sorted into per-type chains.
void _qx_build_chains(qx_drawing* d, const qx_decoded_tile* const* tiles, int tile_count, int zoom,
                      int data_level, bool named_only);

// The pen of an entry at the drawing's zoom.
void _qx_set_pen(qx_drawing* d, const qx_style_entry* e);

// Box of the tile in units; grown by `margin`.
struct qx_unit_box {
    int32_t x0, y0, x1, y1;
};
qx_unit_box _qx_tile_units(const qx_drawing* d, int margin);
bool _qx_box_overlaps(const int32_t box[4], const qx_unit_box& b);  // touching does not count

// Whether the chain starting at `head` meets the grown tile box.
bool _qx_chain_visible(const qx_drawing* d, int head);
// The chain's points in tile pixels into `out` (head's first point, then points 2..n of each
// piece). 0, or QX_STATUS_NO_MEMORY.
int _qx_gather_chain(const qx_drawing* d, int head, qx_point_array* out);
int _qx_gather_feature(const qx_drawing* d, const qx_feature_ref& r, qx_point_array* out);
void _qx_add_path(cairo_t* cr, const qx_point_array* pts);
void _qx_set_color(cairo_t* cr, uint32_t c);

// Clips a polyline to a box (Liang-Barsky per segment); crossings carry z = segment + 1.
void _qx_clip_polyline(const _qx_point* pts, int n, double x0, double y0, double x1, double y1,
                       std::vector<_qx_point>* out);

// Labels (point pool indexes; pointers are made at the end of the render).
void _qx_point_labels(qx_render_context* c, qx_drawing* d, int type);
void _qx_area_label(qx_render_context* c, qx_drawing* d, const qx_feature_ref& r);
void _qx_line_labels(qx_render_context* c, qx_drawing* d, const qx_feature_ref& r, const qx_point_array* pts);
// Copies n bytes into the string pool; nullptr without memory.
const char* _qx_pool_text(qx_drawing* d, const char* text, int n);

// Buckets of object types 1..5.
void _qx_draw_areas(qx_render_context* c, qx_drawing* d, int type);
void _qx_draw_lines(qx_render_context* c, qx_drawing* d, int type);
void _qx_draw_roads(qx_render_context* c, qx_drawing* d, const std::vector<int>& types);
void _qx_draw_subways(qx_render_context* c, qx_drawing* d, int type);
void _qx_collect_buildings(qx_render_context* c, qx_drawing* d, int type);
// Direction arrows of one road chain's polyline; added to the current path.
void _qx_add_arrows(qx_render_context* c, qx_drawing* d, const qx_point_array* pts);

// The style entry of a feature at the drawing's zoom (sub-type chosen by colour index);
// nullptr when it is not drawn.
const qx_style_entry* _qx_entry_for(const qx_drawing* d, int type, int color_index);

// Subway line colour of a feature's city and line name; false when unknown.
bool _qx_subway_line_color(int region_id, const char* name, int len, uint32_t* color);
// Station icons of the city of a region: false when the city is not in the subway table.
bool _qx_subway_station_icons(int region_id, int* first_icon, int* second_icon);
