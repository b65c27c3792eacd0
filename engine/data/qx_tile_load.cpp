// Tile lists: the decoded data tiles of a render tile, shared through the engine's caches.
#include "engine/data/qx_tile_load.h"

#include <mutex>
#include <new>
#include <vector>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"

namespace {

// Decoded tiles the cache let go of keep their buffers for the next decode: a dense tile's
// feature and point arrays are large enough to come fresh from the system (and be faulted in)
// every time otherwise. A few are kept; the rest are freed.
constexpr size_t kSpareTiles = 4;
// Guards g_spare_tiles; both free_data_tile, installed as the data-tile cache's free function, and
// _qx_new_decoded_tile take it, so a tile given up on one thread can be handed out on another.
std::mutex g_spare_mutex;
std::vector<qx_decoded_tile*> g_spare_tiles;
// The kept tiles go with the program (made after the list, so destroyed before it).
struct SpareTilesAtExit {
    ~SpareTilesAtExit() {
        for (qx_decoded_tile* tile : g_spare_tiles) delete tile;
        g_spare_tiles.clear();
    }
} g_spare_tiles_at_exit;

// Keeps the freed tile as a spare while fewer than kSpareTiles are kept; otherwise it is deleted.
// The key argument is unused. If growing the vector throws bad_alloc, control falls through to the
// delete, so the tile is still freed.
void free_data_tile(const void*, void* value) {
    auto* tile = static_cast<qx_decoded_tile*>(value);
    {
        std::lock_guard<std::mutex> guard(g_spare_mutex);
        // With kSpareTiles at 4, a fifth tile freed while four spares are held is deleted.
        if (g_spare_tiles.size() < kSpareTiles) {
            try {
                g_spare_tiles.push_back(tile);
                return;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    // Reached when the spare list is full or could not grow; the delete runs after the lock is
    // released.
    delete tile;
}

// Returns every listed data tile to its cache; the tile-list cache mutex is held.
void free_tile_list(const void*, void* value) {
    // Runs as the tile-list cache's free function, and is also called directly by
    // qx_load_tile_data on a list that never entered the cache. Each listed key gives back the one
    // data-tile use it holds.
    qx_tile_list* list = static_cast<qx_tile_list*>(value);
    // When the data-tile cache is gone, the list is deleted without giving back any uses.
    if (g_qx_caches.data_tiles)
        for (const qx_data_tile_key& k : list->tile_keys) qx_lru_cache_return(g_qx_caches.data_tiles, &k);
    delete list;
}

// Every entry point here calls this first. It returns false until both caches exist, and it
// installs both free functions again on each call, so they are in place before any fetch or insert
// that follows.
bool caches_ready() {
    if (!g_qx_caches.data_tiles || !g_qx_caches.tile_lists) return false;
    qx_lru_cache_set_free(g_qx_caches.data_tiles, free_data_tile);
    qx_lru_cache_set_free(g_qx_caches.tile_lists, free_tile_list);
    return true;
}

}  // namespace

// Zooms 0..13 index the tables, and a negative zoom is clamped to 0. For example, zoom 5 gives
// level 6 and group 1, zoom 10 gives level 11 and group 2, and zoom 14 or more gives level 16 and
// group 0.
int qx_data_level_of_zoom(int zoom, int* group) {
    static const int kLevel[] = {3, 3, 3, 3, 6, 6, 6, 8, 8, 11, 11, 11, 13, 13};
    static const int kGroup[] = {2, 2, 2, 2, 1, 1, 1, 0, 0, 2, 2, 2, 1, 1};
    if (zoom >= 14) {
        *group = 0;
        return 16;
    }
    int z = zoom < 0 ? 0 : zoom;
    *group = kGroup[z];
    return kLevel[z];
}

// level_delta is data_level minus zoom; at zoom 10 that is 11 − 10 = 1. Zooms up to 8 use the
// national style set, and 9 and above use the city set.
void _qx_set_tile(qx_render_context* c, int x, int y, int zoom) {
    c->tile_x = x;
    c->tile_y = y;
    c->tile_zoom = zoom;
    c->data_level = qx_data_level_of_zoom(zoom, &c->level_index);
    c->level_delta = c->data_level - zoom;
    c->style_set = zoom <= 8 ? qx_style_national() : qx_style_city();
    // unit and shift fall back to 256 and 8 when the context does not set a positive value.
    int unit = c->unit > 0 ? c->unit : 256;
    int shift = c->shift > 0 ? c->shift : 8;
    // The box starts at the tile index shifted into units. With x = 3 and shift 8 it spans
    // 768..1024, and the grown box spans 752..1040.
    c->tile_box[0] = (int32_t)((int64_t)x << shift);
    c->tile_box[1] = (int32_t)((int64_t)y << shift);
    c->tile_box[2] = c->tile_box[0] + unit;
    c->tile_box[3] = c->tile_box[1] + unit;
    c->tile_box_grown[0] = c->tile_box[0] - 16;
    c->tile_box_grown[1] = c->tile_box[1] - 16;
    c->tile_box_grown[2] = c->tile_box[2] + 16;
    c->tile_box_grown[3] = c->tile_box[3] + 16;
}

// Hands out the most recently kept spare first, with whatever it last held. Otherwise it allocates
// a new tile, and the nothrow new yields nullptr when memory runs out.
qx_decoded_tile* _qx_new_decoded_tile() {
    {
        std::lock_guard<std::mutex> guard(g_spare_mutex);
        if (!g_spare_tiles.empty()) {
            qx_decoded_tile* tile = g_spare_tiles.back();
            g_spare_tiles.pop_back();
            return tile;
        }
    }
    return new (std::nothrow) qx_decoded_tile;
}

// Returns nullptr both on a cache miss and when the caches are not ready.
qx_decoded_tile* _qx_cached_tile(const qx_data_tile_key& key) {
    if (!caches_ready()) return nullptr;
    return static_cast<qx_decoded_tile*>(qx_lru_cache_fetch(g_qx_caches.data_tiles, &key));
}

// Keys match only on all four fields. On a match the caller's use is given back, so each key
// appears once and holds one use. Otherwise the list takes over the caller's use, and tile_keys
// and tiles grow side by side.
int _qx_list_add_tile(qx_tile_list* list, const qx_data_tile_key& key, qx_decoded_tile* decoded) {
    if (!caches_ready()) return QX_STATUS_NO_MEMORY;
    for (const qx_data_tile_key& k : list->tile_keys) {
        if (k.block_x == key.block_x && k.block_y == key.block_y && k.zoom == key.zoom &&
            k.region_id == key.region_id) {
            // Already listed: give back the use the caller took.
            qx_lru_cache_return(g_qx_caches.data_tiles, &key);
            return QX_STATUS_OK;
        }
    }
    try {
        list->tile_keys.push_back(key);
        list->tiles.push_back(decoded);
    } catch (const std::bad_alloc&) {
        qx_lru_cache_return(g_qx_caches.data_tiles, &key);
        return QX_STATUS_NO_MEMORY;
    }
    return QX_STATUS_OK;
}

// Does nothing without a list or cache. Clearing tile_list makes the next _qx_get_tiles load again
// instead of reusing a list whose use was given back.
void _qx_release_tile_list(qx_render_context* c) {
    if (!c->tile_list || !g_qx_caches.tile_lists) return;
    std::lock_guard<std::mutex> guard(g_qx_caches.tile_lists->mutex);
    qx_lru_cache_return(g_qx_caches.tile_lists, c->tile_list_key);
    c->tile_list = nullptr;
}

// The tile-list mutex is held for the whole load. Region reading and decoding therefore run under
// it, as _qx_cached_tile and _qx_list_add_tile require. A fetch hit brings one use of the list.
int qx_load_tile_data(qx_render_context* c, int x, int y, int zoom) {
    if (!caches_ready()) return QX_STATUS_NO_MEMORY;
    std::lock_guard<std::mutex> guard(g_qx_caches.tile_lists->mutex);
    qx_tile_list_key key{x, y, zoom};
    qx_tile_list* list = static_cast<qx_tile_list*>(qx_lru_cache_fetch(g_qx_caches.tile_lists, &key));
    if (!list) {
        list = new (std::nothrow) qx_tile_list;
        if (!list) return QX_STATUS_NO_MEMORY;
        list->key = key;
        // On failure the partly filled list is freed, which gives back the data-tile uses it
        // already took.
        int rc = _qx_load_region_tiles(c, x, y, zoom, list);
        if (rc != QX_STATUS_OK) {
            QX_LOG(QX_LOG_ERROR, "qx_load_tile_data catch exception: %i", rc);
            QX_LOG(QX_LOG_ERROR, "qx_load_tile failed : %i", rc);
            free_tile_list(nullptr, list);
            return rc;
        }
        // Only QX_STATUS_NO_MEMORY from the insert is treated as failure.
        rc = qx_lru_cache_insert(g_qx_caches.tile_lists, &key, list);
        if (rc == QX_STATUS_NO_MEMORY) {
            free_tile_list(nullptr, list);
            return rc;
        }
    }
    // The old list's use is given back only after the new one is held, so reloading the same key
    // never drops it to zero uses in between.
    if (c->tile_list) qx_lru_cache_return(g_qx_caches.tile_lists, c->tile_list_key);
    c->tile_list = list;
    c->tile_list_key[0] = x;
    c->tile_list_key[1] = y;
    c->tile_list_key[2] = zoom;
    return QX_STATUS_OK;
}

// The fast path compares all three key fields against the list the context already holds.
int _qx_get_tiles(qx_render_context* c, int x, int y, int zoom) {
    if (c->tile_list && c->tile_list_key[0] == x && c->tile_list_key[1] == y && c->tile_list_key[2] == zoom)
        return QX_STATUS_OK;
    return qx_load_tile_data(c, x, y, zoom);
}

// _qx_set_tile must run first: region loading reads data_level, level_index and level_delta from
// the context, and the chains use the style set chosen there.
int qx_load_tile_data_default(qx_render_context* c, int x, int y, int zoom, bool named_only) {
    _qx_set_tile(c, x, y, zoom);
    int rc = _qx_get_tiles(c, x, y, zoom);
    if (rc != QX_STATUS_OK) {
        QX_LOG(QX_LOG_ERROR, "_qx_get_tiles failed");
        return rc;
    }
    qx_drawing* d = _qx_drawing_of(c);
    if (!d) return QX_STATUS_NO_MEMORY;
    d->style = static_cast<const qx_style_set*>(c->style_set);
    const qx_tile_list* list = static_cast<const qx_tile_list*>(c->tile_list);
    _qx_build_chains(d, list->tiles.data(), (int)list->tiles.size(), zoom, c->data_level, named_only);
    return QX_STATUS_OK;
}
