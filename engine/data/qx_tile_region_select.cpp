// The regions covering a render tile, and the subway colours and icons of a region's city.

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/data/qx_cities.h"
#include "engine/draw/qx_draw.h"
#include "engine/base/qx_geometry.h"
#include "engine/data/qx_tile_regions.h"
#include "engine/base/qx_text_code.h"

namespace {

// Whether an edge of the region's outline meets the box; every ring closes back to its first point.
bool outline_meets(int region_id, const qx_box* box) {
    // Ids outside the shapes table give false. A point with ring_start begins a new ring. With a
    // ring at points 0..3, the edges tested are 0–1, 1–2, 2–3 and 3–0.
    if (region_id < 0 || region_id >= (int)g_qx_tables.shapes.size()) return false;
    const std::vector<qx_ring_point>& pts = g_qx_tables.shapes[(size_t)region_id].outline;
    size_t ring = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (pts[i].ring_start) ring = i;
        bool last_of_ring = i + 1 == pts.size() || pts[i + 1].ring_start;
        size_t to = last_of_ring ? ring : i + 1;
        if (qx_segment_meets_box({pts[i].x, pts[i].y}, {pts[to].x, pts[to].y}, box)) return true;
    }
    return false;
}


}  // namespace

// Only regions whose box is not disjoint from the tile are checked. A region holding the tile
// centre is always taken, overwriting the last slot once all QX_TILE_REGION_MAX slots are full. A
// region that only crosses the tile is taken only while a slot is free.
int _qx_select_regions(qx_render_context* c, int x, int y, int zoom, int ids[QX_TILE_REGION_MAX]) {
    if (zoom < 9) {
        ids[0] = QX_COUNTRY_ID;
        return 1;
    }
    qx_box tile = qx_tile_box(c->shift > 0 ? c->shift : 8, x, y, zoom, c->level_delta);
    // The sum is done in 64 bits so two large int32 corners cannot overflow before halving.
    qx_ipoint centre{(int32_t)(((int64_t)tile.min_x + tile.max_x) / 2), (int32_t)(((int64_t)tile.min_y + tile.max_y) / 2)};
    int n = 0;
    for (int rid = 0; rid < qx_region_count(); ++rid) {
        const qx_box* box = qx_region_box(rid);
        if (!box || qx_box_relation(box, &tile) == QX_BOX_DISJOINT) continue;
        if (qx_point_in_region(rid, centre)) {
            if (n == QX_TILE_REGION_MAX) ids[n - 1] = rid;
            else ids[n++] = rid;
        } else if (n < QX_TILE_REGION_MAX && outline_meets(rid, &tile)) {
            ids[n++] = rid;
        }
    }
    return n;
}

// The name is converted from GB18030 to UTF-8, and the first line with an equal name decides. Its
// colour is read as hex, and text that does not parse or a value above 0xFFFFFF gives false.
bool _qx_subway_line_color(int region_id, const char* name, int len, uint32_t* color) {
    const qx_subway_city* city = qx_subway_city_of(qx_get_region_city(region_id));
    std::string utf8;
    if (!city || !qx_gb18030_to_utf8(name, (size_t)len, &utf8)) return false;
    for (int i = 0; i < city->line_count && i < QX_SUBWAY_LINE_MAX; ++i) {
        if (utf8 != city->lines[i].name) continue;
        char* end = nullptr;
        unsigned long v = strtoul(city->lines[i].colour, &end, 16);
        if (end == city->lines[i].colour || v > 0xFFFFFF) return false;
        *color = (uint32_t)v;
        return true;
    }
    return false;
}

bool _qx_subway_station_icons(int region_id, int* first_icon, int* second_icon) {
    const qx_subway_city* city = qx_subway_city_of(qx_get_region_city(region_id));
    if (!city) return false;
    *first_icon = city->first_icon;
    *second_icon = city->second_icon;
    return true;
}
