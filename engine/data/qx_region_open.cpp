// Open regions in the open-file cache; tile reads, downloaded writes and the local version.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_lock.h"
#include "engine/base/qx_log.h"
#include "engine/data/qx_region_layout.h"
#include "engine/data/qx_region_marks.h"
#include "engine/base/qx_status.h"

namespace {

// This is given to the cache as its free callback, so an evicted or removed region closes its
// descriptor.
void _qx_region_cache_free(const void* key, void* value) {
    (void)key;
    _qx_region_free(static_cast<qx_open_region*>(value));
}

// Only a regular file counts, so a folder at the path reads as a missing region.
bool _qx_file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void _qx_region_free(qx_open_region* region) {
    // Accepts null and half-built regions, so every error path can call it.
    if (!region) return;
    if (region->fd >= 0) close(region->fd);
    delete region;
}

int _qx_region_load(int region_id, const std::string& data_path, qx_open_region** out) {
    *out = nullptr;
    if (!_qx_file_exists(data_path)) return QX_STATUS_REGION_MISSING;
    qx_open_region* r = new (std::nothrow) qx_open_region();
    if (!r) return QX_STATUS_NO_MEMORY;
    r->region_id = region_id;
    // The file is opened read-write because qx_region_write writes through this same descriptor.
    r->fd = open(data_path.c_str(), O_RDWR | O_CLOEXEC);
    struct stat st;
    if (r->fd < 0 || fstat(r->fd, &st) != 0) {
        _qx_region_free(r);
        return QX_STATUS_FILE_OPEN;
    }
    r->file_size = uint64_t(st.st_size);
    r->dev = st.st_dev;
    r->ino = st.st_ino;
    unsigned char head[QX_REGION_HEAD];
    bool ok = r->file_size <= QX_REGION_MAX_FILE && _qx_pread_all(r->fd, head, sizeof head, 0);
    if (ok) {
        r->meta_length = _qx_be24(head);
        r->index_length = _qx_be24(head + 3);
        ok = QX_REGION_HEAD + uint64_t(r->meta_length) + r->index_length <= r->file_size;
    }
    if (ok) {
        r->header.resize(size_t(r->meta_length) + r->index_length);
        ok = _qx_pread_all(r->fd, r->header.data(), r->header.size(), QX_REGION_HEAD) &&
             _qx_region_parse(r, r->file_size);
    }
    if (!ok) {
        QX_LOG(QX_LOG_ERROR, "region %i: damaged data file\n", region_id);
        _qx_region_free(r);
        return QX_STATUS_FILE_READ;
    }
    std::string chk = data_path + ".chk";
    // A damaged or foreign .chk still hands back the region, with its bitmap emptied and
    // has_bitmap false, so that its size can be reported.
    if (_qx_file_exists(chk)) {
        if (!_qx_region_read_bitmap(chk, r, &r->bitmap)) {
            r->bitmap.clear();
            *out = r;
            return QX_STATUS_CHECK_FOREIGN;
        }
        r->has_bitmap = true;
    }
    *out = r;
    return QX_STATUS_OK;
}

// The cache mutex is held from lookup to insert, so one region is not loaded twice at once. A hit
// is shared, so each successful open needs one _qx_region_release.
qx_open_region* _qx_region_open(int region_id) {
    qx_lru_cache* cache = g_qx_caches.region_files;
    if (!cache) {
        qx_set_error(QX_STATUS_NO_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(cache->mutex);
    int32_t key = region_id;
    if (void* hit = qx_lru_cache_fetch(cache, &key)) {
        qx_set_error(QX_STATUS_OK);
        return static_cast<qx_open_region*>(hit);
    }
    std::string path, folder;
    int status = _qx_region_data_path(region_id, &path, &folder);
    if (status != QX_STATUS_OK) {
        qx_set_error(status);
        return nullptr;
    }
    qx_open_region* region = nullptr;
    status = _qx_region_load(region_id, path, &region);
    if (status != QX_STATUS_OK) {
        // On QX_STATUS_CHECK_FOREIGN the load still gave a region; it is freed here, so the tile
        // loader never gets a region with a foreign bitmap.
        _qx_region_free(region);
        qx_set_error(status);
        return nullptr;
    }
    // The free callback is set before the insert, so a region evicted later is freed.
    qx_lru_cache_set_free(cache, _qx_region_cache_free);
    if (qx_lru_cache_insert(cache, &key, region) == QX_STATUS_NO_MEMORY) {
        _qx_region_free(region);
        qx_set_error(QX_STATUS_NO_MEMORY);
        return nullptr;
    }
    qx_set_error(QX_STATUS_OK);
    return region;
}

void _qx_region_release(qx_open_region* region) {
    if (!region || !g_qx_caches.region_files) return;
    std::lock_guard<std::mutex> guard(g_qx_caches.region_files->mutex);
    int32_t key = region->region_id;
    qx_lru_cache_return(g_qx_caches.region_files, &key);
}

int _qx_region_read_tile(qx_open_region* region, const qx_region_tile* tile,
                         std::vector<unsigned char>* bytes) {
    // The region mutex keeps the mark check and the read from interleaving with a write of the
    // same file.
    std::lock_guard<std::mutex> guard(region->mutex);
    if (region->has_bitmap) {
        unsigned char last = 0;
        // The last byte is read on its own first, so a missing tile costs one byte; without a
        // bitmap every tile is read whole.
        if (!_qx_pread_all(region->fd, &last, 1, tile->start + tile->length - 1))
            return QX_STATUS_FILE_READ;
        if (_qx_region_tile_missing(region, tile->entry, last)) return QX_STATUS_TILE_NOT_DOWNLOADED;
    }
    bytes->resize(tile->length);
    if (!_qx_pread_all(region->fd, bytes->data(), tile->length, tile->start))
        return QX_STATUS_FILE_READ;
    return QX_STATUS_OK;
}

int qx_region_write(int region_id, int offset, int length, const unsigned char* bytes) {
    if (offset < 0 || length < 0 || (!bytes && length > 0)) return QX_STATUS_BAD_ARGUMENT;
    qx_write_lock();
    int status = QX_STATUS_OK;
    qx_open_region* region = _qx_region_open(region_id);
    if (!region) {
        status = qx_get_error();
    } else {
        // Downloaded bytes may only fill the tile area: the header and the size stay as built.
        uint64_t end = uint64_t(offset) + uint64_t(length);
        // offset and length are non-negative ints, so their sum cannot overflow 64 bits. The end
        // must stay within file_size, so the file never grows.
        if (uint64_t(offset) < region->tiles_start || end > region->file_size) {
            QX_LOG(QX_LOG_ERROR, "region %i: write %i+%i outside the tile area\n", region_id, offset,
                   length);
            status = QX_STATUS_BAD_ARGUMENT;
        } else {
            std::lock_guard<std::mutex> guard(region->mutex);
            const unsigned char* p = bytes;
            uint64_t at = uint64_t(offset);
            size_t left = size_t(length);
            // pwrite may write less than asked, so the loop carries on from where it stopped and
            // retries EINTR.
            while (left > 0) {
                ssize_t n = pwrite(region->fd, p, left, off_t(at));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    QX_LOG(QX_LOG_ERROR, "error %s\n", strerror(errno));
                    status = QX_STATUS_REGION_WRITE;
                    break;
                }
                p += n;
                at += uint64_t(n);
                left -= size_t(n);
            }
            // The marks follow the bytes only when all of them reached the file.
            if (status == QX_STATUS_OK)
                _qx_region_marks_written(region, uint64_t(offset), bytes, size_t(length));
            else
                _qx_region_marks_forget(region_id);  // how much reached the file is unknown
        }
        // The region is released even when the range was refused, which balances the open above.
        _qx_region_release(region);
    }
    qx_write_unlock();
    qx_set_error(status);
    return status;
}

int qx_get_local_tile_version(int region_id, unsigned char version[6]) {
    if (!version) return QX_STATUS_BAD_ARGUMENT;
    qx_read_lock();
    int status = QX_STATUS_OK;
    bool cached = false;
    // A cached region answers from its parsed version without reading the file, and the entry is
    // returned at once.
    if (qx_lru_cache* cache = g_qx_caches.region_files) {
        std::lock_guard<std::mutex> guard(cache->mutex);
        int32_t key = region_id;
        if (auto* region = static_cast<qx_open_region*>(qx_lru_cache_fetch(cache, &key))) {
            memcpy(version, region->version, 6);
            qx_lru_cache_return(cache, &key);
            cached = true;
        }
    }
    if (!cached) {
        std::string path, folder;
        status = _qx_region_data_path(region_id, &path, &folder);
        // An unknown region id is reported as a bad argument, as in qx_region_stat.
        if (status == QX_STATUS_REGION_ID_RANGE) status = QX_STATUS_BAD_ARGUMENT;
        if (status == QX_STATUS_OK) {
            int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                status = QX_STATUS_FILE_OPEN;
            } else {
                // The version is the first six bytes of the meta block, right after the 6-byte
                // head. The file is not parsed or checked here, so a file too short gives
                // QX_STATUS_FILE_READ.
                if (!_qx_pread_all(fd, version, 6, QX_REGION_HEAD)) status = QX_STATUS_FILE_READ;
                close(fd);
            }
        }
    }
    qx_read_unlock();
    qx_set_error(status);
    return status;
}
