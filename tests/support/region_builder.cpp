// Test-only writer of region data files, their ".chk" bitmaps and downloaded meta files.
#include "tests/support/region_builder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/base/qx_geometry.h"
#include "tests/support/suggest_builder.h"

namespace testing_support {
namespace {

// Writes the low 24 bits big-endian, so 0x012345 becomes 01 23 45. Any higher bits are dropped.
void put24(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

}  // namespace

// For {0x01, 0x02} the XOR is 0x03, so 0xFC is appended, and the XOR of all three bytes is 0xFF.
std::vector<uint8_t> withCheckByte(std::vector<uint8_t> record) {
    uint8_t x = 0;
    for (uint8_t b : record) x ^= b;
    record.push_back(uint8_t(x ^ 0xFF));
    return record;
}

BuiltRegion buildRegion(const RegionSpec& spec) {
    if (spec.groups.size() < 2 || spec.groups.size() > 3)
        throw std::invalid_argument("a region has two or three groups");
    BuiltRegion r;
    // The meta block is the version (6 bytes), the unread bytes (6), metaWord big-endian, and a
    // one-byte count of code items. Each item is then a bit count and a 24-bit threshold, followed
    // by 3 bytes per code value.
    std::vector<uint8_t> meta(spec.version.begin(), spec.version.end());
    meta.insert(meta.end(), spec.unread.begin(), spec.unread.end());
    meta.push_back(uint8_t(spec.metaWord >> 8));
    meta.push_back(uint8_t(spec.metaWord));
    meta.push_back(uint8_t(spec.codeItems.size()));
    for (const auto& [bits, threshold] : spec.codeItems) {
        meta.push_back(bits);
        put24(meta, threshold);
    }
    for (uint16_t type : spec.codeValues) {
        meta.push_back(uint8_t(type >> 8));
        meta.push_back(uint8_t(type));
        meta.push_back(0);
    }

    std::vector<uint8_t> index, tiles;
    int entry = 0;
    size_t totalTiles = 0;
    for (const auto& g : spec.groups) totalTiles += g.tiles.size();
    std::vector<std::pair<int, const RegionTile*>> entries;
    for (size_t gi = 0; gi < spec.groups.size(); ++gi) {
        const RegionGroup& g = spec.groups[gi];
        // A group header is 12 bytes, which is two 6-byte index entries. Those two entries are why
        // entry grows by 2 and why their bitmap bits stay 0.
        put24(index, g.originX);
        put24(index, g.originY);
        // Only the first group's header carries the suffix length.
        index.push_back(gi == 0 ? spec.suffixLength : 0);
        index.push_back(0);
        index.push_back(0);
        put24(index, uint32_t(g.tiles.size()));
        entry += 2;
        for (const RegionTile& t : g.tiles) {
            if (t.bytes.empty()) throw std::invalid_argument("a tile has at least one byte");
            // The high nibble holds the shift and the low nibble holds bits 16 to 19 of the 20-bit
            // code, followed by its middle and low bytes.
            index.push_back(uint8_t(t.shift << 4 | ((t.code >> 16) & 0x0F)));
            index.push_back(uint8_t(t.code >> 8));
            index.push_back(uint8_t(t.code));
            // The offset is relative to the start of the tile area. The Tile record is made
            // absolute once the lengths are known.
            put24(index, uint32_t(tiles.size()));
            entries.push_back({entry++, &t});
            r.tiles.push_back(
                {entries.back().first, uint32_t(tiles.size()), uint32_t(t.bytes.size())});
            tiles.insert(tiles.end(), t.bytes.begin(), t.bytes.end());
        }
    }
    r.metaLength = uint32_t(meta.size());
    r.indexLength = uint32_t(index.size());
    // The 6 bytes are the two 24-bit lengths at the head of the data file.
    r.tilesStart = 6 + r.metaLength + r.indexLength;
    for (auto& t : r.tiles) t.offset += r.tilesStart;

    put24(r.dataFile, r.metaLength);
    put24(r.dataFile, r.indexLength);
    r.metaBlock = meta;
    r.metaBlock.insert(r.metaBlock.end(), index.begin(), index.end());
    r.dataFile.insert(r.dataFile.end(), r.metaBlock.begin(), r.metaBlock.end());
    r.dataFile.insert(r.dataFile.end(), tiles.begin(), tiles.end());

    // There are at most three groups, so there are at most 6 header entries. (N + 13) / 8 bytes
    // covers N tiles plus those 6 bits, rounded up: 5 tiles gives 2 bytes.
    r.bitmap.assign((totalTiles + 13) / 8, 0);
    for (const auto& [k, t] : entries)
        if (!(t->bytes.back() & 1)) r.bitmap[size_t(k) / 8] |= uint8_t(1 << (k % 8));
    return r;
}

std::vector<uint8_t> BuiltRegion::metaFile() const {
    std::vector<uint8_t> out;
    // The total size is written as a 32-bit big-endian value: the top byte, then the low 24 bits.
    uint32_t e = uint32_t(dataFile.size());
    out.push_back(uint8_t(e >> 24));
    put24(out, e & 0xFFFFFF);
    out.insert(out.end(), dataFile.begin(), dataFile.begin() + 6);
    out.insert(out.end(), metaBlock.begin(), metaBlock.end());
    out.insert(out.end(), bitmap.begin(), bitmap.end());
    return out;
}

std::vector<uint8_t> BuiltRegion::dataFileWithMissing(const std::set<int>& missing) const {
    std::vector<uint8_t> out = dataFile;
    for (int i : missing) {
        const Tile& t = tiles.at(size_t(i));
        std::fill(out.begin() + t.offset, out.begin() + t.offset + t.length, 0);
        // The placeholder last byte equals the tile's bitmap bit, so its low bit is the opposite
        // of the real mark's low bit.
        out[t.offset + t.length - 1] = (bitmap[size_t(t.entry) / 8] >> (t.entry % 8)) & 1;
    }
    return out;
}

std::vector<uint8_t> BuiltRegion::chkFile() const {
    // The meta block begins with the 6 version bytes, so these are the version.
    std::vector<uint8_t> out(metaBlock.begin(), metaBlock.begin() + 6);
    // The bitmap length is written little-endian, low byte first.
    out.push_back(uint8_t(bitmap.size()));
    out.push_back(uint8_t(bitmap.size() >> 8));
    out.insert(out.end(), bitmap.begin(), bitmap.end());
    return out;
}

std::vector<uint8_t> BuiltRegion::tileBytes(int i) const {
    const Tile& t = tiles.at(size_t(i));
    return std::vector<uint8_t>(dataFile.begin() + t.offset,
                                dataFile.begin() + t.offset + t.length);
}

RegionSpec simpleRegionSpec(std::vector<int> groupSizes, std::array<uint8_t, 6> version) {
    RegionSpec spec;
    spec.version = version;
    spec.codeItems = {{4, 0}};
    spec.codeValues = {1, 2, 3};
    int n = 0;
    for (int size : groupSizes) {
        RegionGroup g;
        g.originX = 100;
        g.originY = 200;
        for (int i = 0; i < size; ++i, ++n) {
            // n counts tiles across all groups. Tile n has 2 + n % 5 bytes before its check byte,
            // and its code is its place within its own group.
            std::vector<uint8_t> record(size_t(2 + n % 5));
            for (size_t b = 0; b < record.size(); ++b) record[b] = uint8_t(n * 7 + b);
            g.tiles.push_back({uint32_t(i), 0, withCheckByte(record)});
        }
        spec.groups.push_back(g);
    }
    return spec;
}

void writeRegionFiles(const std::string& dataPath, const BuiltRegion& region,
                      const std::set<int>& missing, bool withChk) {
    // Creates the province folder when it is missing.
    std::filesystem::create_directories(std::filesystem::path(dataPath).parent_path());
    writeFileBytes(dataPath, region.dataFileWithMissing(missing));
    if (withChk)
        writeFileBytes(dataPath + ".chk", region.chkFile());
    else
        std::filesystem::remove(dataPath + ".chk");
}

BuiltRegion buildLevel16Block(
    uint32_t originX, uint32_t originY, int width, int height,
    const std::function<std::vector<unsigned char>(int dx, int dy)>& tile) {
    RegionSpec spec;
    spec.codeItems = {{4, 0}, {8, 12}};
    for (int i = 0; i < 256; ++i) spec.codeValues.push_back(static_cast<uint16_t>(i));
    spec.suffixLength = 3;
    RegionGroup level16;
    level16.originX = originX;
    level16.originY = originY;
    // Tiles are stored in Morton order of their place in the block.
    std::vector<std::pair<uint64_t, std::pair<int, int>>> cells;
    // Every cell of the block gets a tile, so the group holds width × height entries.
    for (int dx = 0; dx < width; ++dx)
        for (int dy = 0; dy < height; ++dy)
            cells.push_back(
                {qx_morton_code(static_cast<uint32_t>(dx), static_cast<uint32_t>(dy)), {dx, dy}});
    // Sorting by Morton code gives the index the order that RegionGroup requires.
    std::sort(cells.begin(), cells.end());
    for (const auto& [code, at] : cells) {
        RegionTile t;
        // Only the low 32 bits of the code are kept, and the index then writes 20 of them.
        t.code = static_cast<uint32_t>(code);
        t.bytes = tile(at.first, at.second);
        level16.tiles.push_back(std::move(t));
    }
    // The second group is empty with origin 0, since buildRegion needs at least two groups.
    spec.groups = {level16, RegionGroup{}};
    return buildRegion(spec);
}

}  // namespace testing_support
