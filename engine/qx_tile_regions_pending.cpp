// TEMPORARY until the region data files land: no region can be read yet.
#include "engine/qx_draw.h"
#include "engine/qx_status.h"
#include "engine/qx_tile_load.h"

int _qx_load_region_tiles(qx_render_context*, int, int, int, qx_tile_list*) { return QX_STATUS_REGION_MISSING; }

bool _qx_subway_line_color(int, const char*, int, uint32_t*) { return false; }
bool _qx_subway_station_icons(int, int*, int*) { return false; }
