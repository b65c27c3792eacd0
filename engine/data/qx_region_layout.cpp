// Checked reading of region headers, indexes and bitmaps: every count and offset is held against
// the sizes actually present before anything is looked up with it.
#include "engine/data/qx_region_layout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/qx_geometry.h"
#include "engine/base/qx_status.h"

// pread may return fewer bytes than asked, so the loop resumes where it stopped; EINTR is retried,
// and 0 at end of file fails, so a file shorter than offset + n never reads as whole.
bool _qx_pread_all(int fd, void* buffer, size_t n, uint64_t offset) {
    unsigned char* p = static_cast<unsigned char*>(buffer);
    while (n > 0) {
        ssize_t got = pread(fd, p, n, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

bool _qx_region_parse(qx_open_region* r, uint64_t file_size) {
    const uint32_t m = r->meta_length, i = r->index_length;
    // The caller sized header as M + I; M of at least 15 keeps the fixed meta fields inside bytes
    // 0 to 14, and the index must be whole 6-byte entries.
    if (r->header.size() != size_t(m) + i || m < QX_REGION_META_MIN || i % QX_REGION_ENTRY != 0)
        return false;
    r->tiles_start = QX_REGION_HEAD + m + i;
    if (r->tiles_start > file_size) return false;

    const unsigned char* meta = r->header.data();
    memcpy(r->version, meta, 6);
    r->meta_word = uint16_t(meta[12] << 8 | meta[13]);
    r->code_count = meta[14];
    // The N 4-byte items must fit in M, and what follows them is 3-byte values. Example: M 30 and
    // N 2 leave 30 - 23 = 7 bytes, so 2 values, with one byte dropped.
    if (QX_REGION_META_MIN + 4u * r->code_count > m) return false;
    r->code_items = meta + QX_REGION_META_MIN;
    r->code_values = r->code_items + 4 * r->code_count;
    r->code_value_count = int((m - QX_REGION_META_MIN - 4u * r->code_count) / 3);

    r->entry_count = int(i / QX_REGION_ENTRY);
    r->group_count = 0;
    int d = 0;
    // Each group is two header entries (origin x and y in the first, the tile count in bytes 3 to
    // 5 of the second) and then its tiles. Example: 10 entries, count 3 at d 0 gives tiles 2 to 4
    // and d 5; count 3 there gives tiles 7 to 9 and d 10.
    while (r->group_count < QX_REGION_GROUPS && d + 2 <= r->entry_count) {
        const unsigned char* origin = _qx_region_entry(r, d);
        uint32_t count = _qx_be24(_qx_region_entry(r, d + 1) + 3);
        if (count > uint32_t(r->entry_count - d - 2)) return false;
        qx_region_group& g = r->groups[r->group_count++];
        g.origin_x = int32_t(_qx_be24(origin));
        g.origin_y = int32_t(_qx_be24(origin + 3));
        g.first = d + 2;
        g.last = d + 1 + int(count);
        d += 2 + int(count);
    }
    if (d != r->entry_count) return false;  // half a group header, or entries after the third group
    r->suffix_length = r->entry_count >= 2 ? _qx_region_entry(r, 1)[0] : 0;

    // Tiles run back to back from offset 0, each at least one byte (its last byte is its mark).
    uint64_t area = file_size - r->tiles_start;
    int64_t previous = -1;
    for (int k = _qx_region_next_tile(r, -1); k >= 0; k = _qx_region_next_tile(r, k)) {
        uint32_t off = _qx_region_tile_offset(r, k);
        // Starting from -1 forces the first tile to offset 0. Rising offsets give each tile at
        // least one byte, and an offset below the area does the same for the last tile, which ends
        // at the end of the file.
        if ((previous < 0 && off != 0) || int64_t(off) <= previous || off >= area) return false;
        previous = off;
    }
    return true;
}

// Header entries and empty groups are skipped. With the groups above, next(-1) is 2, next(4) is 7
// and next(9) is -1.
int _qx_region_next_tile(const qx_open_region* r, int k) {
    for (int g = 0; g < r->group_count; ++g) {
        const qx_region_group& group = r->groups[g];
        if (group.first > group.last || k >= group.last) continue;
        return k < group.first ? group.first : k + 1;
    }
    return -1;
}

uint64_t _qx_region_tile_end(const qx_open_region* r, int k) {
    int next = _qx_region_next_tile(r, k);
    return next >= 0 ? _qx_region_tile_offset(r, next) : r->file_size - r->tiles_start;
}

int _qx_region_last_tile(const qx_open_region* r) {
    for (int g = r->group_count - 1; g >= 0; --g)
        if (r->groups[g].first <= r->groups[g].last) return r->groups[g].last;
    return -1;
}

bool _qx_region_read_bitmap(const std::string& chk_path, const qx_open_region* region,
                            std::vector<unsigned char>* bitmap) {
    int fd = open(chk_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char head[QX_REGION_CHK_HEAD];
    bool ok = _qx_pread_all(fd, head, sizeof head, 0) && memcmp(head, region->version, 6) == 0;
    size_t length = ok ? size_t(head[6] | head[7] << 8) : 0;
    // The bitmap must hold the bit of every tile entry, or presence could not be told.
    int last = _qx_region_last_tile(region);
    // Example: a last tile entry of 20 needs bit 20, so length 3 (24 bits) passes and 2 fails;
    // with no tiles, even 0 passes.
    ok = ok && (last < 0 || length * 8 > size_t(last));
    if (ok) {
        bitmap->resize(length);
        ok = length == 0 || _qx_pread_all(fd, bitmap->data(), length, QX_REGION_CHK_HEAD);
    }
    close(fd);
    return ok;
}

int _qx_region_find_tile(const qx_open_region* r, int group, int32_t x, int32_t y,
                         qx_region_tile* tile) {
    if (group < 0 || group >= r->group_count) return QX_STATUS_TILE_NOT_INDEXED;
    const qx_region_group& g = r->groups[group];
    if (x < g.origin_x || y < g.origin_y) return QX_STATUS_TILE_NOT_INDEXED;
    uint64_t code = qx_morton_code(uint32_t(x - g.origin_x), uint32_t(y - g.origin_y));
    int low = g.first, high = g.last;
    while (low <= high) {
        int mid = low + (high - low) / 2;
        const unsigned char* e = _qx_region_entry(r, mid);
        int shift = e[0] >> 4;
        // The high four bits of byte 0 hold the shift; its low four bits and bytes 1 and 2 form
        // the 20-bit block code.
        uint64_t entry_code = uint64_t(e[0] & 0x0F) << 16 | uint64_t(e[1]) << 8 | e[2];
        if (qx_block_contains(code, entry_code, shift)) {
            uint32_t side_mask = (1u << shift) - 1;
            tile->entry = mid;
            tile->block_shift = shift;
            // Clearing the low shift bits of the relative coordinate gives the block's first tile.
            // Example: shift 2 and x - origin 13 give 13 & 3 = 1, so block_x is x - 1.
            tile->block_x = x - int32_t(uint32_t(x - g.origin_x) & side_mask);
            tile->block_y = y - int32_t(uint32_t(y - g.origin_y) & side_mask);
            tile->start = r->tiles_start + uint64_t(_qx_region_tile_offset(r, mid));
            tile->length = uint32_t(_qx_region_tile_end(r, mid) - _qx_region_tile_offset(r, mid));
            return 0;
        }
        if (code < entry_code)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return QX_STATUS_TILE_NOT_INDEXED;
}

bool _qx_region_tile_missing(const qx_open_region* r, int entry, unsigned char last_byte) {
    if (!r->has_bitmap) return false;
    size_t byte = size_t(entry) / 8;
    if (byte >= r->bitmap.size()) return false;
    // A tile is missing while the low bit of its last byte equals the entry's bit. Example: bit 1
    // with last byte 0x01 is missing, and with 0x00 present; no bitmap, or an entry past its end,
    // reads as present.
    return (last_byte & 1) == ((r->bitmap[byte] >> (entry % 8)) & 1);
}
