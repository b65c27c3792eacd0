// TEMPORARY until the region table lands: only the whole country is selected; no subway table.
#include "engine/qx_draw.h"
#include "engine/qx_tile_regions.h"

int _qx_select_regions(qx_render_context*, int, int, int, int ids[QX_TILE_REGION_MAX]) {
    ids[0] = -3;
    return 1;
}

bool _qx_subway_line_color(int, const char*, int, uint32_t*) { return false; }
bool _qx_subway_station_icons(int, int*, int*) { return false; }
