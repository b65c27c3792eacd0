// The regions that cover a render tile and the reading of its data tiles from one region.
#pragma once

#include "engine/base/qx_frame.h"
#include "engine/data/qx_tile_load.h"

// Region ids covering the tile (at most 32): the whole country below zoom 9, else the city
// regions whose outline holds the tile centre or crosses the tile.
int _qx_select_regions(qx_render_context* c, int x, int y, int zoom, int ids[QX_TILE_REGION_MAX]);

// Appends the data tiles of one region that the tile (and one data tile around it) needs.
// 0; 14 after the whole range was scanned when a tile is not downloaded; 4 / 21 (with the
// lost-data record {region, 0, 0, 0}), 15 (record {region, start, length, 1}), 6, 1.
int _qx_load_from_region(qx_render_context* c, int region_id, int x, int y, int zoom, qx_tile_list* list);
