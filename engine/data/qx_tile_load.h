// Loading the features of a render tile: data level, tile lists in the caches, feature chains.
#pragma once

#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_frame.h"
#include "engine/data/qx_tile.h"

// The decoded data tiles a render tile uses; each holds one use of its data-tile cache entry.
struct qx_tile_list {
    qx_tile_list_key key;
    std::vector<qx_data_tile_key> tile_keys;
    std::vector<qx_decoded_tile*> tiles;
};

// Data level, group index within a region and style set for a zoom.
int qx_data_level_of_zoom(int zoom, int* group);

// Sets the current tile in the context: data level, group, level − zoom, style set, tile boxes.
void _qx_set_tile(qx_render_context* c, int x, int y, int zoom);

// Sets the tile, gets its tile list and builds the feature chains (named features only with
// named_only). 0 or the load error; logs "_qx_get_tiles failed".
int qx_load_tile_data_default(qx_render_context* c, int x, int y, int zoom, bool named_only);
// 0 at once when the context already holds the list of that tile, else qx_load_tile_data.
int _qx_get_tiles(qx_render_context* c, int x, int y, int zoom);
// Loads (or finds in the tile-list cache) the tile's list and makes it the context's.
int qx_load_tile_data(qx_render_context* c, int x, int y, int zoom);
// Returns the context's tile list to its cache.
void _qx_release_tile_list(qx_render_context* c);

// Decodes a data tile into the data-tile cache (or finds it there) and appends it to the list
// unless the list holds it already. Caller holds the tile-list cache mutex.
int _qx_list_add_tile(qx_tile_list* list, const qx_data_tile_key& key, qx_decoded_tile* decoded);
// A tile to decode into, with the buffers of one the cache let go of when there is one;
// nullptr without memory. Owned by the caller until it goes into the cache.
qx_decoded_tile* _qx_new_decoded_tile();
// The cached decoded tile of a key (one more use) or nullptr. Caller holds the tile-list mutex.
qx_decoded_tile* _qx_cached_tile(const qx_data_tile_key& key);

// Fills the list from the region files covering the tile (region selection, index lookups,
// reads, checks, decoding); records missing and damaged data in the context's lost-data list.
int _qx_load_region_tiles(qx_render_context* c, int x, int y, int zoom, qx_tile_list* list);
