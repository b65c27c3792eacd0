// Reading a render tile's data tiles from the region files: index look-ups, reads, checks,
// decoding, and the lost-data records of what is missing or damaged.
#include <memory>
#include <new>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_log.h"
#include "engine/data/qx_region_file.h"
#include "engine/base/qx_status.h"
#include "engine/data/qx_tile_load.h"
#include "engine/data/qx_tile_regions.h"

namespace {

// The read buffer a render thread keeps between tiles; a larger one is let go after use.
constexpr size_t kKeptReadBytes = size_t{1} << 20;

// Decodes one data tile and puts it into the data-tile cache and the list.
int decode_into(qx_render_context* c, const qx_open_region* region, const qx_region_tile& t,
                const std::vector<unsigned char>& bytes, int zoom, qx_tile_list* list) {
    // The decode parameters combine the index entry's block, the region's code tables and the
    // context's level and style.
    qx_tile_params p;
    p.block_x = t.block_x;
    p.block_y = t.block_y;
    p.zoom = zoom;
    p.region_id = region->region_id;
    p.block_shift = t.block_shift;
    p.data_level = c->data_level;
    p.suffix_len = region->suffix_length;
    p.style = static_cast<const qx_style_set*>(c->style_set);
    p.codes.item_count = region->code_count;
    p.codes.items = region->code_items;
    p.codes.value_count = region->code_value_count;
    p.codes.values = region->code_values;
    // The unique_ptr frees the tile on every early return. Ownership passes to the cache only
    // after the insert succeeds.
    std::unique_ptr<qx_decoded_tile> decoded(_qx_new_decoded_tile());
    if (!decoded) return QX_STATUS_NO_MEMORY;
    if (qx_tile_decode(bytes.data(), bytes.size(), &p, decoded.get()) != QX_STATUS_OK) {
        QX_LOG(QX_LOG_ERROR, "_qx_load_tile_from_region failed: QX_STATUS_TILE_DATA_ERROR");
        // A damaged tile is recorded with its byte range and flag 1, whereas a tile that is not
        // downloaded is recorded with flag 0.
        qx_context_add_lost_data(region->region_id, (int)t.start, (int)t.length, 1);
        return QX_STATUS_TILE_DAMAGED;
    }
    // A tile with no features is freed by the unique_ptr rather than cached, so it is decoded
    // again on each load.
    if (decoded->feature_count == 0) return QX_STATUS_OK;  // nothing to add
    qx_data_tile_key key{t.block_x, t.block_y, zoom, region->region_id};
    if (qx_lru_cache_insert(g_qx_caches.data_tiles, &key, decoded.get()) == QX_STATUS_NO_MEMORY)
        return QX_STATUS_NO_MEMORY;
    qx_decoded_tile* held = decoded.release();
    return _qx_list_add_tile(list, key, held);
}

}  // namespace

// Opens the region and scans the data-tile range the render tile covers at the context's data
// level. Cached tiles are reused, the rest are read into a shared buffer and decoded, and the
// region is released at the end.
int _qx_load_from_region(qx_render_context* c, int region_id, int x, int y, int zoom, qx_tile_list* list) {
    qx_open_region* region = _qx_region_open(region_id);
    if (!region) {
        int err = qx_get_error();
        if (err == QX_STATUS_REGION_MISSING || err == QX_STATUS_CHECK_FOREIGN)
            qx_context_add_lost_data(region_id, 0, 0, 0);
        return err ? err : QX_STATUS_REGION_MISSING;
    }
    // For zoom 10 at level 11, d = 1 and x = 5 give x0 = 10 and x1 = 11. For zoom 17 at level 16,
    // d = −1 and x = 9 give 4.
    const int d = c->data_level - zoom;
    int64_t x0, x1, y0, y1;
    if (d >= 0) {
        x0 = (int64_t)x << d;
        x1 = (((int64_t)x + 1) << d) - 1;
        y0 = (int64_t)y << d;
        y1 = (((int64_t)y + 1) << d) - 1;
    } else {
        x0 = x1 = (int64_t)x >> -d;
        y0 = y1 = (int64_t)y >> -d;
    }
    bool missing = false;
    int rc = QX_STATUS_OK;
    // The render thread reads every data tile into the same buffer.
    thread_local std::vector<unsigned char> bytes;
    // The range is widened by one data tile on each side, so at least 3 × 3 tiles are tried. The
    // scan stops at the first error.
    for (int64_t tx = x0 - 1; tx <= x1 + 1 && rc == QX_STATUS_OK; ++tx) {
        for (int64_t ty = y0 - 1; ty <= y1 + 1 && rc == QX_STATUS_OK; ++ty) {
            // Widening can step below zero or past INT32_MAX; those tiles are skipped.
            if (tx < 0 || ty < 0 || tx > INT32_MAX || ty > INT32_MAX) continue;
            qx_region_tile t;
            // A tile absent from the region's index is skipped without a record.
            if (_qx_region_find_tile(region, c->level_index, (int32_t)tx, (int32_t)ty, &t) != QX_STATUS_OK) continue;
            qx_data_tile_key key{t.block_x, t.block_y, zoom, region_id};
            if (qx_decoded_tile* cached = _qx_cached_tile(key)) {
                rc = _qx_list_add_tile(list, key, cached);
                continue;
            }
            // A tile that is not downloaded does not stop the scan; it is only reported after the
            // loop, and only if nothing else failed.
            int read = _qx_region_read_tile(region, &t, &bytes);
            if (read == QX_STATUS_TILE_NOT_DOWNLOADED) {
                qx_context_add_lost_data(region_id, (int)t.start, (int)t.length, 0);
                QX_LOG(QX_LOG_ERROR, "_qx_get_tile_buf failed: lost data");
                missing = true;
                continue;
            }
            if (read != QX_STATUS_OK) {
                QX_LOG(QX_LOG_ERROR, "_qx_get_tile_buf failed: file read error");
                rc = QX_STATUS_FILE_READ;
                break;
            }
            rc = decode_into(c, region, t, bytes, zoom, list);
        }
    }
    _qx_region_release(region);
    // A buffer that grew past 1 MiB is let go; smaller ones stay for the thread's next tile.
    if (bytes.capacity() > kKeptReadBytes) std::vector<unsigned char>().swap(bytes);
    if (rc == QX_STATUS_OK && missing) rc = QX_STATUS_TILE_NOT_DOWNLOADED;
    return rc;
}

// The selected ids are stored in the context before loading. The first region that fails ends the
// load, and tiles from earlier regions remain in the list.
int _qx_load_region_tiles(qx_render_context* c, int x, int y, int zoom, qx_tile_list* list) {
    int ids[QX_TILE_REGION_MAX];
    int n = _qx_select_regions(c, x, y, zoom, ids);
    for (int i = 0; i < n; ++i) c->region_ids[i] = ids[i];
    c->region_count = n;
    for (int i = 0; i < n; ++i) {
        int rc = _qx_load_from_region(c, ids[i], x, y, zoom, list);
        if (rc != QX_STATUS_OK) return rc;
    }
    return QX_STATUS_OK;
}
