// Test-only writer of region data files, their ".chk" bitmaps and downloaded meta files.
//
// Format decisions shared with the engine's reader:
// - the index holds exactly the groups its counts state: no entries after the last group;
// - tiles run back to back from offset 0, each at least one byte (its last byte is its mark);
// - code table values are a big-endian 16-bit type and one byte the engine does not read (0);
// - bitmap bits of group header entries are 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct RegionTile {
    uint32_t code = 0;  // Morton code of the block's first tile, relative to the group origin
    uint8_t shift = 0;  // the entry stands for 2^shift × 2^shift data tiles
    std::vector<uint8_t> bytes;  // the tile record; at least one byte, its last byte is its mark
};

struct RegionGroup {
    uint32_t originX = 0, originY = 0;  // in tile units of the group's level
    std::vector<RegionTile> tiles;      // sorted by code
};

struct RegionSpec {
    std::array<uint8_t, 6> version{1, 2, 0, 5, 3, 4};
    std::array<uint8_t, 6> unread{};
    uint16_t metaWord = 0;
    std::vector<std::pair<uint8_t, uint32_t>> codeItems;  // {bit count, 24-bit threshold}
    std::vector<uint16_t> codeValues;                     // types; the third byte is left 0
    uint8_t suffixLength = 1;                             // V
    std::vector<RegionGroup> groups;                      // two or three
};

// Appends the check byte that makes the XOR of all bytes of the record 0xFF.
std::vector<uint8_t> withCheckByte(std::vector<uint8_t> record);

struct BuiltRegion {
    uint32_t metaLength = 0, indexLength = 0;
    uint32_t tilesStart = 0;  // 6 + M + I
    struct Tile {
        int entry;        // index entry number, also its bitmap bit
        uint32_t offset;  // absolute file offset
        uint32_t length;
    };
    std::vector<Tile> tiles;        // in index order
    std::vector<uint8_t> dataFile;  // the complete data file, every tile present
    std::vector<uint8_t>
        bitmap;  // per entry: the complement of the low bit of the tile's last byte
    std::vector<uint8_t> metaBlock;  // meta block and index (M + I bytes)

    // "downloadMap<rid>.meta" as the download server sends it: full size, head, meta block and
    // index, bitmap of (C0 + C1 + C2 + 13) / 8 bytes.
    std::vector<uint8_t> metaFile() const;
    // The data file as the engine builds it and fills it: the tiles in `missing` (indexes into
    // `tiles`) hold zeros and their placeholder last byte.
    std::vector<uint8_t> dataFileWithMissing(const std::set<int>& missing) const;
    // The ".chk" file: version, 16-bit little-endian length, bitmap.
    std::vector<uint8_t> chkFile() const;
    // The bytes of tile i in the complete file.
    std::vector<uint8_t> tileBytes(int i) const;
};

BuiltRegion buildRegion(const RegionSpec& spec);

// A region whose level-16 group is a width x height block of data tiles starting at engine tile
// (originX, originY), tile (dx, dy) of the block given by `tile`; the second group is empty.
// Codes 4/0 and 8/12 over the values 0..255, suffix length 3.
BuiltRegion buildLevel16Block(
    uint32_t originX, uint32_t originY, int width, int height,
    const std::function<std::vector<unsigned char>(int dx, int dy)>& tile);

// A small region: `groupSizes` tile counts (two or three groups), tile i of 3 + (i % 5) bytes
// with a check byte, shift 0, codes 0, 1, 2, ...
RegionSpec simpleRegionSpec(std::vector<int> groupSizes,
                            std::array<uint8_t, 6> version = {1, 2, 0, 5, 3, 4});

// Writes "<dataFolder>/<province>/<file>.dat" (and ".chk" unless `withChk` is false) for a
// region with the given tiles missing.
void writeRegionFiles(const std::string& dataPath, const BuiltRegion& region,
                      const std::set<int>& missing, bool withChk = true);

}  // namespace testing_support
