// Region data files: building from a downloaded meta file, writing ranges, statistics, versions,
// removal, and the open regions through which tiles are read.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <vector>

// Limits of the outside sizes a region file may state.
enum {
    QX_REGION_MAX_FILE = 0x3200000,  // 52,428,800 bytes
    QX_REGION_HEAD = 6,              // M and I, 24 bits each
    QX_REGION_META_MIN = 15,         // version, 6 unread bytes, 16-bit word, code table count
    QX_REGION_ENTRY = 6,
    QX_REGION_GROUPS = 3,
    QX_REGION_CHK_HEAD = 8,          // version and a 16-bit little-endian bitmap length
    QX_REGION_META_FILE_HEAD = 10,   // full size E, then the data file's head
    QX_REGION_WHOLE_COUNTRY = -3,
    QX_REGION_MAX_PATH = 1024,
};

// One level group of a region's index. Tile entries first..last (index entry numbers) are sorted
// by block code; an empty group has last < first.
struct qx_region_group {
    int32_t origin_x, origin_y;  // in tile units of the group's level
    int first;
    int last;
};

// An open region file, held in the open-file cache. All sizes were checked against the file when
// it was opened: every tile entry's bytes lie inside the tile area, in index order.
struct qx_open_region {
    int32_t region_id;
    std::mutex mutex;  // held for each read or write of the file
    int fd = -1;
    dev_t dev = 0;  // the data file's identity, to tell it from a file put in its place
    ino_t ino = 0;
    uint64_t file_size;
    std::vector<unsigned char> header;  // meta block and index (M + I bytes)
    uint32_t meta_length;               // M
    uint32_t index_length;              // I
    int entry_count;                    // I / 6
    bool has_bitmap;                    // no ".chk": every tile counts as downloaded
    std::vector<unsigned char> bitmap;  // bit k belongs to index entry k
    unsigned char version[6];
    uint16_t meta_word;
    int code_count;                      // N items of 4 bytes
    const unsigned char* code_items;     // inside header
    int code_value_count;                // 3-byte values after the items
    const unsigned char* code_values;    // inside header
    uint32_t tiles_start;                // 6 + M + I
    int suffix_length;                   // V
    qx_region_group groups[QX_REGION_GROUPS];
    int group_count;
};

// One tile entry of an open region, as found by _qx_region_find_tile.
struct qx_region_tile {
    int entry;                 // index entry number (also its bitmap bit)
    int block_shift;           // s: the entry stands for 2^s × 2^s data tiles
    int32_t block_x, block_y;  // first data tile of the block, absolute at the group's level
    uint64_t start;            // absolute file offset of the tile's bytes
    uint32_t length;           // at least 1
};

// Builds the region from a downloaded meta file, under the engine write lock. 0 or a code:
// QX_STATUS_BAD_ARGUMENT (region id, path), QX_STATUS_MAKE_FOLDER, QX_STATUS_FILE_OPEN,
// QX_STATUS_META_MALFORMED (sizes, offsets, or a sound stored region of another version).
int qx_region_init_file(const char* meta_path, int region_id);

// Writes downloaded bytes at an absolute offset of the region's data file, under the engine write
// lock. Only the tile area may be written: a range touching the header or passing the end of the
// file is refused with QX_STATUS_BAD_ARGUMENT and nothing is written.
int qx_region_write(int region_id, int offset, int length, const unsigned char* bytes);

// Total and downloaded size of the region, under the engine read lock; leaves the region's
// missing byte ranges in the calling thread's lost-data list (a missing data file: one record
// {region, 0, 0, 0}, outputs untouched).
int qx_region_stat(int region_id, int* total_size, int* downloaded_size);

// The region's six version bytes, under the engine read lock.
int qx_get_local_tile_version(int region_id, unsigned char version[6]);

// Delete the data and bitmap files of a region / of every region of a city (its Chinese name),
// under the engine write lock, then empty the tile caches.
void qx_remove_region_data(int region_id);
void qx_remove_city_data(const char* city_name);

// Internal, for the tile loader. Opens the region through the open-file cache; nullptr with the
// thread's error code: QX_STATUS_REGION_ID_RANGE, QX_STATUS_BAD_ARGUMENT (no path),
// QX_STATUS_REGION_MISSING, QX_STATUS_NO_MEMORY, QX_STATUS_FILE_OPEN, QX_STATUS_FILE_READ (short
// or damaged data file), QX_STATUS_CHECK_FOREIGN (".chk" of another version or damaged).
qx_open_region* _qx_region_open(int region_id);
// Returns an opened region to the cache.
void _qx_region_release(qx_open_region* region);

// The entry holding data tile (x, y), absolute at the level of group `group`: 0, or
// QX_STATUS_TILE_NOT_INDEXED when the group does not hold it.
int _qx_region_find_tile(const qx_open_region* region, int group, int32_t x, int32_t y,
                         qx_region_tile* tile);

// Reads a tile's bytes under the region's mutex: 0; QX_STATUS_TILE_NOT_DOWNLOADED when its last
// byte still says missing (nothing else is read); QX_STATUS_FILE_READ on a failed read.
// The caller records missing or damaged tiles in its lost-data list.
int _qx_region_read_tile(qx_open_region* region, const qx_region_tile* tile,
                         std::vector<unsigned char>* bytes);

// Whether the tile entry's bitmap bit says "missing" for this last byte.
bool _qx_region_tile_missing(const qx_open_region* region, int entry, unsigned char last_byte);
