// Building a region data file and its download bitmap from a downloaded meta file. The data file
// and the bitmap are written under temporary names and renamed into place only when complete, so
// a refused or failed build leaves whatever was stored before.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_file.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_lock.h"
#include "engine/base/qx_log.h"
#include "engine/data/qx_region_layout.h"
#include "engine/data/qx_region_marks.h"
#include "engine/base/qx_status.h"

namespace {

bool _qx_pwrite_all(int fd, const void* buffer, size_t n, uint64_t offset) {
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    while (n > 0) {
        ssize_t got = pwrite(fd, p, n, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

// The downloaded meta file, read and checked: E, M, I, meta block and index, bitmap.
struct _qx_meta_file {
    uint32_t full_size;  // E
    qx_open_region layout;    // header, meta_length, index_length and everything derived
    std::vector<unsigned char> bitmap;
};

int _qx_read_meta_file(const char* meta_path, _qx_meta_file* meta) {
    int fd = open(meta_path, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0) close(fd);
        return QX_STATUS_FILE_OPEN;
    }
    const uint64_t size = uint64_t(st.st_size);
    int status = QX_STATUS_META_MALFORMED;
    unsigned char head[QX_REGION_META_FILE_HEAD];
    qx_open_region& r = meta->layout;
    do {
        if (size < sizeof head || !_qx_pread_all(fd, head, sizeof head, 0)) break;
        meta->full_size = _qx_be32(head);
        if (meta->full_size < size || meta->full_size > QX_REGION_MAX_FILE) break;
        r.meta_length = _qx_be24(head + 4);
        r.index_length = _qx_be24(head + 7);
        const uint64_t m = r.meta_length, i = r.index_length;
        if (size < sizeof head + m + i || i % QX_REGION_ENTRY != 0 || i < 2 * QX_REGION_ENTRY) break;
        r.header.resize(size_t(m + i));
        if (!_qx_pread_all(fd, r.header.data(), r.header.size(), sizeof head)) {
            status = QX_STATUS_FILE_READ;
            break;
        }
        // Tile counts of the groups; each group's head must lie inside the index before it is read.
        const unsigned char* index = r.header.data() + m;
        auto count_at = [&](uint64_t group_start) { return _qx_be24(index + group_start * 6 + 9); };
        uint64_t c0 = count_at(0);
        if (i < c0 * 6 + 24) break;
        uint64_t c1 = count_at(c0 + 2);
        if (i < (c0 + c1) * 6 + 24) break;
        uint64_t c2 = 0;
        if ((c0 + c1) * 6 + 24 < i) {
            if (i < (c0 + c1) * 6 + 36) break;
            c2 = count_at(c0 + c1 + 4);
            if (i != (c0 + c1 + c2) * 6 + 36) break;
        }
        uint64_t b = (c0 + c1 + c2 + 13) / 8;
        if (size != sizeof head + m + i + b || b > 0xFFFF) break;
        // With two groups the bitmap must end with the byte of the last tile's bit.
        if (c2 == 0 && (c0 + c1 + 3) / 8 + 1 != b) break;
        meta->bitmap.resize(size_t(b));
        if (!_qx_pread_all(fd, meta->bitmap.data(), meta->bitmap.size(), sizeof head + m + i)) {
            status = QX_STATUS_FILE_READ;
            break;
        }
        r.file_size = meta->full_size;
        if (!_qx_region_parse(&r, meta->full_size)) break;
        status = QX_STATUS_OK;
    } while (false);
    close(fd);
    return status;
}

// A stored region that opens soundly with another version is kept: the download side removes a
// region before it fetches a new version, so such a meta file is stale.
bool _qx_stored_region_of_other_version(int region_id, const std::string& path,
                                        const unsigned char* version) {
    qx_open_region* stored = nullptr;
    int status = _qx_region_load(region_id, path, &stored);
    bool other = status == QX_STATUS_OK && memcmp(stored->version, version, 6) != 0;
    _qx_region_free(stored);
    return other;
}

int _qx_write_bitmap_file(const std::string& path, const unsigned char* version,
                          const std::vector<unsigned char>& bitmap) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return QX_STATUS_FILE_OPEN;
    unsigned char head[QX_REGION_CHK_HEAD];
    memcpy(head, version, 6);
    head[6] = uint8_t(bitmap.size());
    head[7] = uint8_t(bitmap.size() >> 8);
    bool ok = _qx_pwrite_all(fd, head, sizeof head, 0) &&
              _qx_pwrite_all(fd, bitmap.data(), bitmap.size(), sizeof head);
    ok = close(fd) == 0 && ok;
    return ok ? QX_STATUS_OK : QX_STATUS_REGION_WRITE;
}

// Neither file is synced to the disk: a build runs between two exchanges on the thread that
// downloads the city, and waiting there for megabytes to reach the disk (or for a sync behind
// them) took longer than fetching them. Tiles whose marks a power loss kept from the disk fail
// their check byte when drawn and are fetched again.
//
// Writes the data file under its temporary name: the head, meta block and index, then each
// tile's last byte set to its bitmap bit, which marks the tile missing. The file is fresh (all
// zero), so the pages holding those bytes are written whole, neighbouring pages in one write: a
// byte per call made a system call per tile.
int _qx_write_data_file(int fd, const _qx_meta_file& meta) {
    const qx_open_region& r = meta.layout;
    if (ftruncate(fd, off_t(meta.full_size)) != 0) return QX_STATUS_REGION_WRITE;
    unsigned char head[QX_REGION_HEAD] = {
        uint8_t(r.meta_length >> 16), uint8_t(r.meta_length >> 8), uint8_t(r.meta_length),
        uint8_t(r.index_length >> 16), uint8_t(r.index_length >> 8), uint8_t(r.index_length)};
    if (!_qx_pwrite_all(fd, head, sizeof head, 0) ||
        !_qx_pwrite_all(fd, r.header.data(), r.header.size(), sizeof head))
        return QX_STATUS_REGION_WRITE;
    constexpr uint64_t kPage = 4096;
    constexpr uint64_t kRunBytes = 64 * kPage;
    std::vector<unsigned char> run;
    uint64_t run_start = 0;  // file offset of run[0]; the run never starts before the tiles
    auto flush = [&] {
        bool ok = run.empty() || _qx_pwrite_all(fd, run.data(), run.size(), run_start);
        run.clear();
        return ok;
    };
    for (int k = _qx_region_next_tile(&r, -1); k >= 0; k = _qx_region_next_tile(&r, k)) {
        const unsigned char bit = (meta.bitmap[size_t(k) / 8] >> (k % 8)) & 1;
        const uint64_t at = r.tiles_start + _qx_region_tile_end(&r, k) - 1;
        const uint64_t page = at - at % kPage;
        const uint64_t run_end = run_start + run.size();
        // A byte behind the run, past the page after it, or beyond the run's size starts anew.
        if (run.empty() || at < run_start || page > run_end || at + 1 - run_start > kRunBytes) {
            if (!flush()) return QX_STATUS_REGION_WRITE;
            run_start = std::max<uint64_t>(page, r.tiles_start);
        }
        const uint64_t page_end = std::min<uint64_t>(page + kPage, meta.full_size);
        if (page_end > run_start + run.size()) run.resize(size_t(page_end - run_start), 0);
        run[size_t(at - run_start)] = bit;
    }
    return flush() ? QX_STATUS_OK : QX_STATUS_REGION_WRITE;
}

int _qx_region_build(const char* meta_path, int region_id) {
    std::string path, folder;
    if (_qx_region_data_path(region_id, &path, &folder) != QX_STATUS_OK)
        return QX_STATUS_BAD_ARGUMENT;
    if (qx_make_folder(folder.c_str()) != QX_STATUS_OK) return QX_STATUS_MAKE_FOLDER;

    qx_lru_cache* cache = g_qx_caches.region_files;
    if (!cache) return QX_STATUS_NO_MEMORY;
    std::lock_guard<std::mutex> guard(cache->mutex);
    _qx_region_marks_forget(region_id);
    const std::string temp = path + ".tmp";
    const std::string chk_temp = path + ".chk.tmp";
    int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return QX_STATUS_FILE_OPEN;

    _qx_meta_file meta;
    int status = _qx_read_meta_file(meta_path, &meta);
    if (status == QX_STATUS_OK &&
        _qx_stored_region_of_other_version(region_id, path, meta.layout.version)) {
        QX_LOG(QX_LOG_ERROR, "region %i: stored region has another version\n", region_id);
        status = QX_STATUS_META_MALFORMED;
    }
    if (status == QX_STATUS_OK) status = _qx_write_data_file(fd, meta);
    if (status == QX_STATUS_OK)
        status = _qx_write_bitmap_file(chk_temp, meta.layout.version, meta.bitmap);
    struct stat built {};
    if (status == QX_STATUS_OK && fstat(fd, &built) != 0) status = QX_STATUS_REGION_WRITE;
    if (close(fd) != 0 && status == QX_STATUS_OK) status = QX_STATUS_REGION_WRITE;
    // The bitmap goes first: a data file never stands without the bitmap that marks it unfilled.
    if (status == QX_STATUS_OK &&
        (rename(chk_temp.c_str(), (path + ".chk").c_str()) != 0 ||
         rename(temp.c_str(), path.c_str()) != 0)) {
        QX_LOG(QX_LOG_ERROR, "error %s\n", strerror(errno));
        status = QX_STATUS_FILE_OPEN;
    }
    if (status != QX_STATUS_OK) {
        unlink(temp.c_str());
        unlink(chk_temp.c_str());
        return status;
    }
    // A copy opened before the build reads the replaced file: drop it.
    int32_t key = region_id;
    qx_lru_cache_remove(cache, &key);
    meta.layout.region_id = region_id;
    _qx_region_marks_built(&meta.layout, meta.bitmap, built.st_dev, built.st_ino);
    return QX_STATUS_OK;
}

}  // namespace

int qx_region_init_file(const char* meta_path, int region_id) {
    if (!meta_path || !meta_path[0]) return QX_STATUS_BAD_ARGUMENT;
    qx_write_lock();
    int status = _qx_region_build(meta_path, region_id);
    qx_write_unlock();
    if (status == QX_STATUS_OK)
        QX_LOG(QX_LOG_INFO, "init region: %i success!", region_id);
    else
        QX_LOG(QX_LOG_ERROR, "init region: %i failed!", region_id);
    qx_set_error(status);
    return status;
}
