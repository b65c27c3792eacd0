#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/qx_status.h"
#include "engine/data/qx_region_marks.h"
#include "tests/engine/region_fixture.h"

using namespace testing_support;

namespace {

using RegionFill = RegionFixture;

int writeTile(int rid, const BuiltRegion& region, int i) {
    auto bytes = region.tileBytes(i);
    return qx_region_write(rid, int(region.tiles[size_t(i)].offset), int(bytes.size()), bytes.data());
}

// Build, fill range by range, count, remove: the life of a region.
TEST_F(RegionFill, BuildFillCountRemove) {
    BuiltRegion region = buildRegion(simpleRegionSpec({3, 2, 2}));
    ASSERT_EQ(buildFromMeta(1, region), 0);
    for (int i : {1, 3, 4}) ASSERT_EQ(writeTile(1, region, i), 0);

    int total = 0, downloaded = 0;
    ASSERT_EQ(qx_region_stat(1, &total, &downloaded), 0);
    uint32_t present = region.tiles[1].length + region.tiles[3].length + region.tiles[4].length;
    EXPECT_EQ(total, int(region.dataFile.size()));
    EXPECT_EQ(downloaded, int(region.tilesStart + present));
    // Missing runs: tile 0, tile 2, tiles 5 and 6 (across the group border).
    auto lost = lostData();
    ASSERT_EQ(lost.size(), 3u);
    EXPECT_EQ(lost[0].offset, int(region.tiles[0].offset));
    EXPECT_EQ(lost[0].length, int(region.tiles[0].length));
    EXPECT_EQ(lost[1].offset, int(region.tiles[2].offset));
    EXPECT_EQ(lost[2].offset, int(region.tiles[5].offset));
    EXPECT_EQ(lost[2].length, int(region.tiles[5].length + region.tiles[6].length));

    // One write of a whole missing run, split at an arbitrary point like a download answer.
    for (int i : {0, 2}) ASSERT_EQ(writeTile(1, region, i), 0);
    auto rest = region.tileBytes(5), six = region.tileBytes(6);
    rest.insert(rest.end(), six.begin(), six.end());
    ASSERT_EQ(qx_region_write(1, int(region.tiles[5].offset), 2, rest.data()), 0);
    ASSERT_EQ(qx_region_write(1, int(region.tiles[5].offset) + 2, int(rest.size()) - 2, rest.data() + 2), 0);

    ASSERT_EQ(qx_region_stat(1, &total, &downloaded), 0);
    EXPECT_EQ(downloaded, total);
    EXPECT_TRUE(lostData().empty());
    EXPECT_EQ(stored(1), region.dataFile);

    qx_remove_region_data(1);
    EXPECT_FALSE(exists(dataPath(1)));
    EXPECT_FALSE(exists(dataPath(1) + ".chk"));
    total = downloaded = -7;
    ASSERT_EQ(qx_region_stat(1, &total, &downloaded), 0);
    EXPECT_EQ(total, -7);  // untouched: nothing is known about a region without its file
    ASSERT_EQ(lostData().size(), 1u);
    EXPECT_EQ(lostData()[0].offset, 0);
    EXPECT_EQ(lostData()[0].length, 0);
}

// Tiles of sizes around and far beyond a disk page: marks that share a page, sit on the pages
// right after one another, or pages apart, and runs longer than what one read or write covers.
TEST_F(RegionFill, TilesOfManySizesAreMarkedCountedAndFilled) {
    const std::vector<size_t> sizes = {1,    4095, 4096, 4097,   2,     3,      9000, 70000,
                                       5,    65536, 65537, 1, 131072, 7,     100000, 4096,
                                       4096, 4096, 4096, 300000, 1,     2};
    RegionSpec spec = simpleRegionSpec({int(sizes.size()), 1, 1});
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::vector<uint8_t> record(sizes[i] - 1);
        for (size_t b = 0; b < record.size(); ++b) record[b] = uint8_t(i * 13 + b * 7);
        spec.groups[0].tiles[i].bytes = withCheckByte(record);
    }
    BuiltRegion region = buildRegion(spec);
    std::set<int> missing;
    for (int i = 0; i < int(region.tiles.size()); ++i) missing.insert(i);
    ASSERT_EQ(buildFromMeta(1, region), 0);
    EXPECT_EQ(stored(1), region.dataFileWithMissing(missing));

    // Tiles 0-2, 7, 10-12 and 19 arrive; the rest form four missing runs, the last one across
    // the small tiles of the other two groups.
    for (int i : {0, 1, 2, 7, 10, 11, 12, 19}) {
        ASSERT_EQ(writeTile(1, region, i), 0) << i;
        missing.erase(i);
    }
    int total = 0, downloaded = 0;
    ASSERT_EQ(qx_region_stat(1, &total, &downloaded), 0);
    uint32_t present = 0;
    for (int i : {0, 1, 2, 7, 10, 11, 12, 19}) present += region.tiles[size_t(i)].length;
    EXPECT_EQ(downloaded, int(region.tilesStart + present));
    auto run = [&](int first, int last) {
        uint32_t length = 0;
        for (int i = first; i <= last; ++i) length += region.tiles[size_t(i)].length;
        return std::pair<int, int>(int(region.tiles[size_t(first)].offset), int(length));
    };
    const std::vector<std::pair<int, int>> expected = {run(3, 6), run(8, 9), run(13, 18), run(20, 23)};
    std::vector<std::pair<int, int>> lost;
    for (const _qx_lostdata& l : lostData()) lost.emplace_back(l.offset, l.length);
    EXPECT_EQ(lost, expected);

    for (int i : missing) ASSERT_EQ(writeTile(1, region, i), 0) << i;
    ASSERT_EQ(qx_region_stat(1, &total, &downloaded), 0);
    EXPECT_EQ(downloaded, total);
    EXPECT_TRUE(lostData().empty());
    EXPECT_EQ(stored(1), region.dataFile);
}

// A region built here is counted from what was written to it, not read back: the count follows
// every kind of write exactly as reading the file does, and a file put in the region's place
// from outside is read.
TEST_F(RegionFill, CountsFollowWritesAndFilesPutInPlace) {
    RegionSpec spec = simpleRegionSpec({6, 3, 2});
    for (size_t i = 0; i < spec.groups[0].tiles.size(); ++i)
        spec.groups[0].tiles[i].bytes = withCheckByte(std::vector<uint8_t>(4096 + i * 1000, uint8_t(i)));
    BuiltRegion region = buildRegion(spec);
    ASSERT_EQ(buildFromMeta(1, region), 0);
    auto count = [&] {
        int total = 0, downloaded = 0;
        EXPECT_EQ(qx_region_stat(1, &total, &downloaded), 0);
        std::vector<std::pair<int, int>> lost;
        for (const _qx_lostdata& l : lostData()) lost.emplace_back(l.offset, l.length);
        return std::make_pair(downloaded, lost);
    };
    // Tile 0 whole; tiles 2 to 4 in one write split inside tile 3; tile 5 without its last byte;
    // tile 6 with a last byte that still says missing (a damaged answer).
    ASSERT_EQ(writeTile(1, region, 0), 0);
    std::vector<uint8_t> run;
    for (int i : {2, 3, 4}) {
        auto b = region.tileBytes(i);
        run.insert(run.end(), b.begin(), b.end());
    }
    const int at = int(region.tiles[2].offset), split = int(region.tiles[2].length) + 100;
    ASSERT_EQ(qx_region_write(1, at, split, run.data()), 0);
    ASSERT_EQ(qx_region_write(1, at + split, int(run.size()) - split, run.data() + split), 0);
    auto five = region.tileBytes(5);
    ASSERT_EQ(qx_region_write(1, int(region.tiles[5].offset), int(five.size()) - 1, five.data()), 0);
    auto six = region.tileBytes(6);
    const auto& t6 = region.tiles[6];
    six.back() = uint8_t((region.bitmap[size_t(t6.entry) / 8] >> (t6.entry % 8)) & 1);
    ASSERT_EQ(qx_region_write(1, int(t6.offset), int(six.size()), six.data()), 0);

    const auto kept = count();
    uint32_t present = 0;
    for (int i : {0, 2, 3, 4}) present += region.tiles[size_t(i)].length;
    EXPECT_EQ(kept.first, int(region.tilesStart + present));
    ASSERT_EQ(kept.second.size(), 2u);  // tile 1; tiles 5 to the end
    EXPECT_EQ(kept.second[0], std::make_pair(int(region.tiles[1].offset), int(region.tiles[1].length)));
    EXPECT_EQ(kept.second[1].first, int(region.tiles[5].offset));
    _qx_region_marks_forget(1);
    EXPECT_EQ(count(), kept);  // read from the file: the same

    // Built again (every tile missing, kept so), then completed from outside: written beside and
    // renamed into place.
    ASSERT_EQ(buildFromMeta(1, region), 0);
    EXPECT_EQ(count().first, int(region.tilesStart));
    writeFileBytes(dataPath(1) + ".new", region.dataFile);
    std::filesystem::rename(dataPath(1) + ".new", dataPath(1));
    ASSERT_EQ(buildFromMeta(0, region), 0);  // another region built meanwhile changes nothing here
    const auto replaced = count();
    EXPECT_EQ(replaced.first, int(region.dataFile.size()));
    EXPECT_TRUE(replaced.second.empty());
}

TEST_F(RegionFill, RegionWithoutBitmapIsComplete) {
    BuiltRegion region = buildRegion(simpleRegionSpec({2, 2, 2}));
    writeRegionFiles(dataPath(0), region, {0, 1}, /*withChk=*/false);
    int total = 0, downloaded = 0;
    ASSERT_EQ(qx_region_stat(0, &total, &downloaded), 0);
    EXPECT_EQ(downloaded, total);
    EXPECT_TRUE(lostData().empty());
}

// Writes from outside bytes that do not fit the region are refused and change nothing.
TEST_F(RegionFill, WritesThatDoNotFitAreRefused) {
    BuiltRegion region = buildRegion(simpleRegionSpec({2, 2, 2}));
    const int start = int(region.tilesStart), size = int(region.dataFile.size());
    std::vector<uint8_t> bytes(64, 0xAB);
    struct Case {
        const char* name;
        int rid, offset, length;
        int status;
    } cases[] = {
        {"into the index", 0, start - 1, 2, QX_STATUS_BAD_ARGUMENT},
        {"into the head", 0, 0, 6, QX_STATUS_BAD_ARGUMENT},
        {"past the end", 0, size - 1, 2, QX_STATUS_BAD_ARGUMENT},
        {"far past the end", 0, size + 100, 1, QX_STATUS_BAD_ARGUMENT},
        {"negative offset", 0, -1, 1, QX_STATUS_BAD_ARGUMENT},
        {"unknown region", 40, start, 1, QX_STATUS_REGION_ID_RANGE},
        {"region not built", 2, start, 1, QX_STATUS_REGION_MISSING},
    };
    writeRegionFiles(dataPath(0), region, {0, 3});
    for (const auto& c : cases) {
        EXPECT_EQ(qx_region_write(c.rid, c.offset, c.length, bytes.data()), c.status) << c.name;
        EXPECT_EQ(stored(0), region.dataFileWithMissing({0, 3})) << c.name;
    }
    EXPECT_FALSE(exists(dataPath(2)));
    EXPECT_EQ(qx_region_write(0, start, 0, nullptr), 0);
}

// A bitmap that is damaged or belongs to another version refuses writes and is reported by stat.
TEST_F(RegionFill, ForeignOrDamagedBitmaps) {
    BuiltRegion region = buildRegion(simpleRegionSpec({5, 4, 4}));
    BuiltRegion other = buildRegion(simpleRegionSpec({5, 4, 4}, {9, 9, 9, 9, 9, 9}));
    auto chk = region.chkFile();
    struct Case {
        const char* name;
        std::vector<uint8_t> chk;
    } cases[] = {
        {"another version", other.chkFile()},
        {"truncated", std::vector<uint8_t>(chk.begin(), chk.end() - 1)},
        {"head only", std::vector<uint8_t>(chk.begin(), chk.begin() + 5)},
        {"too short for the index", [&] { auto c = chk; c[6] = 1; c.resize(9); return c; }()},
    };
    for (const auto& c : cases) {
        writeRegionFiles(dataPath(0), region, {2});
        writeFileBytes(dataPath(0) + ".chk", c.chk);
        EXPECT_EQ(writeTile(0, region, 2), QX_STATUS_CHECK_FOREIGN) << c.name;
        EXPECT_EQ(stored(0), region.dataFileWithMissing({2})) << c.name;
        int total = 0, downloaded = 0;
        EXPECT_EQ(qx_region_stat(0, &total, &downloaded), QX_STATUS_CHECK_FOREIGN) << c.name;
        EXPECT_EQ(total, int(region.dataFile.size())) << c.name;
        EXPECT_EQ(downloaded, total) << c.name;
        EXPECT_EQ(_qx_region_open(0), nullptr) << c.name;
        EXPECT_EQ(qx_get_error(), QX_STATUS_CHECK_FOREIGN) << c.name;
    }
}

TEST_F(RegionFill, DamagedDataFilesAreRefused) {
    BuiltRegion region = buildRegion(simpleRegionSpec({2, 2, 2}));
    std::vector<uint8_t> file = region.dataFile;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"head only", std::vector<uint8_t>(file.begin(), file.begin() + 6)},
        {"cut in the index", std::vector<uint8_t>(file.begin(), file.begin() + region.tilesStart - 1)},
        {"meta length past the end", [&] { auto f = file; f[0] = 0x7F; return f; }()},
        {"last tile past the end", std::vector<uint8_t>(file.begin(), file.begin() + region.tiles.back().offset)},
    };
    std::filesystem::create_directories(std::filesystem::path(dataPath(0)).parent_path());
    for (const auto& c : cases) {
        writeFileBytes(dataPath(0), c.bytes);
        std::filesystem::remove(dataPath(0) + ".chk");
        int total = 0, downloaded = 0;
        EXPECT_EQ(qx_region_stat(0, &total, &downloaded), QX_STATUS_FILE_READ) << c.name;
        EXPECT_EQ(writeTile(0, region, 0), QX_STATUS_FILE_READ) << c.name;
        EXPECT_EQ(readFileBytes(dataPath(0)), c.bytes) << c.name;
    }
}

TEST_F(RegionFill, LocalVersionOpenOrNot) {
    BuiltRegion region = buildRegion(simpleRegionSpec({2, 2, 2}, {1, 2, 0, 5, 3, 4}));
    ASSERT_EQ(buildFromMeta(0, region), 0);
    unsigned char closed[6] = {}, open[6] = {};
    ASSERT_EQ(qx_get_local_tile_version(0, closed), 0);
    qx_open_region* r = _qx_region_open(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(qx_get_local_tile_version(0, open), 0);
    _qx_region_release(r);
    const unsigned char expected[6] = {1, 2, 0, 5, 3, 4};
    EXPECT_EQ(0, memcmp(closed, expected, 6));
    EXPECT_EQ(0, memcmp(open, expected, 6));
    EXPECT_EQ(qx_get_local_tile_version(2, closed), QX_STATUS_FILE_OPEN);
    EXPECT_EQ(qx_get_local_tile_version(40, closed), QX_STATUS_BAD_ARGUMENT);
}

TEST_F(RegionFill, RemovingACityRemovesItsRegions) {
    BuiltRegion region = buildRegion(simpleRegionSpec({1, 1, 1}));
    for (int rid : {0, 1, 2}) ASSERT_EQ(buildFromMeta(rid, region), 0);
    qx_remove_city_data("北京");
    EXPECT_FALSE(exists(dataPath(0)));
    EXPECT_FALSE(exists(dataPath(1) + ".chk"));
    EXPECT_TRUE(exists(dataPath(2)));
    qx_remove_city_data(nullptr);
    qx_remove_city_data("Nowhere");
    EXPECT_TRUE(exists(dataPath(2)));
}

}  // namespace
