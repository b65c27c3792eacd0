// Region statistics (what is present, what is missing) and removal of region files.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/data/qx_cities.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_lock.h"
#include "engine/data/qx_region_layout.h"
#include "engine/data/qx_region_marks.h"
#include "engine/base/qx_status.h"

namespace {

// Walks every tile in index order. With the marks kept since the region was built here, nothing
// is read; otherwise only each tile's last byte is looked at, through a forward-sliding window
// that spans many tiles of a typical size (a window of one small tile's length read the file
// again for nearly every tile).
int _qx_region_walk(const qx_open_region* r, uint64_t* present) {
    std::vector<unsigned char> marks;
    bool marked = _qx_region_marks_get(r, &marks);
    if (marked) {
        size_t tiles = 0;
        for (int k = _qx_region_next_tile(r, -1); k >= 0; k = _qx_region_next_tile(r, k)) ++tiles;
        marked = tiles == marks.size();
    }
    constexpr uint64_t kWindowBytes = 64 * 1024;
    std::unique_ptr<unsigned char[]> buffer;
    if (!marked) {
        buffer.reset(new (std::nothrow) unsigned char[kWindowBytes]);
        if (!buffer) return QX_STATUS_NO_MEMORY;
    }
    unsigned char* window = buffer.get();
    uint64_t window_start = 0, window_len = 0;
    uint64_t run_start = 0, run_len = 0;
    *present = 0;
    size_t i = 0;
    for (int k = _qx_region_next_tile(r, -1); k >= 0; k = _qx_region_next_tile(r, k), ++i) {
        uint64_t start = r->tiles_start + uint64_t(_qx_region_tile_offset(r, k));
        uint64_t end = r->tiles_start + _qx_region_tile_end(r, k);
        uint64_t last = end - 1;
        bool missing;
        if (marked) {
            missing = marks[i] != 0;
        } else {
            if (last < window_start || last >= window_start + window_len) {
                window_start = last;
                window_len = std::min<uint64_t>(kWindowBytes, r->file_size - last);
                if (!_qx_pread_all(r->fd, window, size_t(window_len), window_start))
                    return QX_STATUS_FILE_READ;
            }
            missing = _qx_region_tile_missing(r, k, window[last - window_start]);
        }
        if (!missing) {
            *present += end - start;
            if (run_len) qx_context_add_lost_data(r->region_id, int(run_start), int(run_len), 0);
            run_len = 0;
        } else {
            if (!run_len) run_start = start;
            run_len += end - start;
        }
    }
    if (run_len) qx_context_add_lost_data(r->region_id, int(run_start), int(run_len), 0);
    return QX_STATUS_OK;
}

void _qx_region_remove_files(int region_id) {
    _qx_region_marks_forget(region_id);
    if (qx_lru_cache* cache = g_qx_caches.region_files) {
        std::lock_guard<std::mutex> guard(cache->mutex);
        int32_t key = region_id;
        qx_lru_cache_remove(cache, &key);
    }
    std::string path, folder;
    if (_qx_region_data_path(region_id, &path, &folder) != QX_STATUS_OK) return;
    unlink(path.c_str());
    unlink((path + ".chk").c_str());
}

// Decoded tiles of removed regions must not be drawn again.
void _qx_empty_tile_caches() {
    if (qx_lru_cache* lists = g_qx_caches.tile_lists) {
        std::lock_guard<std::mutex> guard(lists->mutex);
        qx_lru_cache_clear(lists);
        if (g_qx_caches.data_tiles) qx_lru_cache_clear(g_qx_caches.data_tiles);
    }
}

}  // namespace

int qx_region_stat(int region_id, int* total_size, int* downloaded_size) {
    if (qx_render_context* c = qx_render_context_get()) c->lost_count = 0;
    if (!total_size || !downloaded_size) return QX_STATUS_BAD_ARGUMENT;
    qx_read_lock();
    std::string path, folder;
    int status = _qx_region_data_path(region_id, &path, &folder);
    if (status == QX_STATUS_REGION_ID_RANGE) status = QX_STATUS_BAD_ARGUMENT;
    qx_open_region* r = nullptr;
    if (status == QX_STATUS_OK) status = _qx_region_load(region_id, path, &r);
    if (status == QX_STATUS_REGION_MISSING) {
        // The whole region, meta block first, is still to be fetched.
        qx_context_add_lost_data(region_id, 0, 0, 0);
        status = QX_STATUS_OK;
    } else if (status == QX_STATUS_CHECK_FOREIGN || (status == QX_STATUS_OK && !r->has_bitmap)) {
        *total_size = *downloaded_size = int(r->file_size);
    } else if (status == QX_STATUS_OK) {
        uint64_t present = 0;
        status = _qx_region_walk(r, &present);
        if (status == QX_STATUS_OK) {
            *total_size = int(r->file_size);
            *downloaded_size = int(r->tiles_start + present);
        }
    }
    _qx_region_free(r);
    qx_read_unlock();
    qx_set_error(status);
    return status;
}

void qx_remove_region_data(int region_id) {
    qx_write_lock();
    _qx_region_remove_files(region_id);
    _qx_empty_tile_caches();
    qx_write_unlock();
}

void qx_remove_city_data(const char* city_name) {
    int city_id = qx_get_cid_by_name(city_name);
    std::vector<int> regions;
    // The whole country's one region is -3 in region file terms, whatever number its table line has.
    if (city_id == QX_COUNTRY_ID)
        regions.push_back(QX_REGION_WHOLE_COUNTRY);
    else if (city_id >= 0)
        qx_get_regionid_list_by_cityid(city_id, &regions);
    qx_write_lock();
    for (int region_id : regions) _qx_region_remove_files(region_id);
    _qx_empty_tile_caches();
    qx_write_unlock();
}
