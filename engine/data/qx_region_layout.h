// Internal: paths of region files and the checked reading of their header, index and bitmap.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/qx_region_file.h"

// "<data folder>/<province folder>/<file name>.dat" of a region (-3: the whole country), and its
// province folder: 0, QX_STATUS_REGION_ID_RANGE for an unknown region id, or
// QX_STATUS_BAD_ARGUMENT for names or a path that do not fit.
int _qx_region_data_path(int region_id, std::string* data_path, std::string* folder);

// Opens and checks a region's data file and bitmap into a new region (freed with
// _qx_region_free). 0; QX_STATUS_CHECK_FOREIGN with the region still given (without bitmap) so
// that its size can be reported; otherwise a code and no region.
int _qx_region_load(int region_id, const std::string& data_path, qx_open_region** out);
void _qx_region_free(qx_open_region* region);

inline uint32_t _qx_be24(const unsigned char* p) {
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
inline uint32_t _qx_be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | _qx_be24(p + 1); }

// Index entry k of the region (6 bytes).
inline const unsigned char* _qx_region_entry(const qx_open_region* r, int k) {
    return r->header.data() + r->meta_length + size_t(k) * QX_REGION_ENTRY;
}
// A tile entry's offset, relative to the start of the tile records.
inline uint32_t _qx_region_tile_offset(const qx_open_region* r, int k) {
    return _qx_be24(_qx_region_entry(r, k) + 3);
}

// Derives every field from region->header, meta_length and index_length for a data file of
// file_size bytes: meta fields, code table, groups, suffix length. False when the header is
// damaged: sizes that do not fit, a group past the index, entries after the third group, tile
// offsets that do not start at 0 and grow, or a tile that ends past the file.
bool _qx_region_parse(qx_open_region* region, uint64_t file_size);

// The tile entry after entry k in index order (across groups), or -1 after the last.
int _qx_region_next_tile(const qx_open_region* r, int k);
// The relative end offset of tile entry k: the next tile's offset, or the end of the file.
uint64_t _qx_region_tile_end(const qx_open_region* r, int k);
// The last tile entry of the index, or -1 when there are no tiles.
int _qx_region_last_tile(const qx_open_region* r);

// Reads a ".chk" file for a region of the given version: true with the bitmap when it belongs to
// the region and covers every tile entry; false when damaged or of another version.
bool _qx_region_read_bitmap(const std::string& chk_path, const qx_open_region* region,
                            std::vector<unsigned char>* bitmap);

// Reads exactly n bytes at offset; false on a failed or short read.
bool _qx_pread_all(int fd, void* buffer, size_t n, uint64_t offset);
