/*
 * Builds region data files from meta files through RegionFixture. A fresh build marks every tile
 * missing, writes a matching .chk bitmap and leaves no .tmp file. A malformed or out-of-range meta
 * is refused with 23, and the stored data and .chk files stay byte for byte as they were. A stored
 * region of another version blocks the build until it is removed, while one with a foreign bitmap
 * is rebuilt. qx_region_stat, lostData and qx_region_write read back the state each build leaves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/qx_status.h"
#include "tests/engine/region_fixture.h"

using namespace testing_support;

namespace {

using RegionBuild = RegionFixture;

// The groups hold 4, 3 and 2 tiles, so tile indices 0 through 8 all start missing.
TEST_F(RegionBuild, BuiltRegionHasEveryTileMissing) {
    BuiltRegion region = buildRegion(simpleRegionSpec({4, 3, 2}));
    ASSERT_EQ(buildFromMeta(1, region), 0);

    EXPECT_EQ(stored(1), region.dataFileWithMissing({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(readFileBytes(dataPath(1) + ".chk"), region.chkFile());
    EXPECT_FALSE(exists(dataPath(1) + ".tmp"));

    // Right after a build, only the bytes before the tile area count as downloaded.
    int total = -1, downloaded = -1;
    ASSERT_EQ(qx_region_stat(1, &total, &downloaded), 0);
    EXPECT_EQ(total, int(region.dataFile.size()));
    EXPECT_EQ(downloaded, int(region.tilesStart));
    // All tiles lie back to back, so they form one missing run.
    auto lost = lostData();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].region_id, 1);
    EXPECT_EQ(lost[0].offset, int(region.tilesStart));
    EXPECT_EQ(lost[0].length, int(region.dataFile.size() - region.tilesStart));
    EXPECT_EQ(lost[0].type, 0);
}

// Id -3, the whole-country id in the map engine, builds like any other region.
TEST_F(RegionBuild, WholeCountryRegionHasItsOwnFiles) {
    BuiltRegion region = buildRegion(simpleRegionSpec({1, 2, 3}));
    ASSERT_EQ(buildFromMeta(-3, region), 0);
    EXPECT_EQ(stored(-3).size(), region.dataFile.size());
}

// Each malformed meta file is refused with 23 and leaves the stored region exactly as it was.
TEST_F(RegionBuild, MalformedMetaFilesAreRefused) {
    BuiltRegion good = buildRegion(simpleRegionSpec({4, 3, 2}));
    // Stores E big-endian in the first four meta bytes.
    auto setE = [](std::vector<uint8_t>& m, uint32_t e) {
        m[0] = uint8_t(e >> 24), m[1] = uint8_t(e >> 16), m[2] = uint8_t(e >> 8), m[3] = uint8_t(e);
    };
    const size_t index = 10 + good.metaLength;  // index position inside the meta file
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"one byte more", [](auto& m) { m.push_back(0); }},
        {"one byte less", [](auto& m) { m.pop_back(); }},
        {"E below the meta size", [&](auto& m) { setE(m, uint32_t(m.size() - 1)); }},
        {"E above the limit", [&](auto& m) { setE(m, 52428801); }},
        {"first tile offset not 0", [&](auto& m) { m[index + 12 + 5] = 1; }},
        {"tile offsets going back", [&](auto& m) { m[index + 18 + 5] = 0; }},
        {"group count past the index", [&](auto& m) { m[index + 6 + 5] = 40; }},
        {"index not whole entries", [&](auto& m) { m[9] += 1; m.push_back(0); }},
        {"meta block too short", [&](auto& m) { m[4] = m[5] = 0, m[6] = 3; }},
        {"head only", [](auto& m) { m.resize(10); }},
        {"empty", [](auto& m) { m.clear(); }},
    };
    BuiltRegion before = buildRegion(simpleRegionSpec({4, 3, 2}));
    for (const auto& c : cases) {
        // Every case starts from the same stored region with tiles 1 and 2 missing, so a refusal
        // can be compared against it byte for byte.
        writeRegionFiles(dataPath(0), before, {1, 2});
        auto meta = good.metaFile();
        c.damage(meta);
        writeFileBytes(metaPath(0), meta);
        EXPECT_EQ(qx_region_init_file(metaPath(0).c_str(), 0), 23) << c.name;
        EXPECT_EQ(stored(0), before.dataFileWithMissing({1, 2})) << c.name;
        EXPECT_EQ(readFileBytes(dataPath(0) + ".chk"), before.chkFile()) << c.name;
        EXPECT_FALSE(exists(dataPath(0) + ".tmp")) << c.name;
        EXPECT_FALSE(exists(dataPath(0) + ".chk.tmp")) << c.name;
    }
}

TEST_F(RegionBuild, SizeLimitAndArguments) {
    // A meta file may announce the largest region file; the tile area runs to E.
    BuiltRegion region = buildRegion(simpleRegionSpec({1, 1, 1}));
    auto meta = region.metaFile();
    meta[0] = 0x03, meta[1] = 0x20, meta[2] = 0, meta[3] = 0;  // 52,428,800
    writeFileBytes(metaPath(0), meta);
    EXPECT_EQ(qx_region_init_file(metaPath(0).c_str(), 0), 0);
    // The data file is created at the full announced size.
    EXPECT_EQ(std::filesystem::file_size(dataPath(0)), 52428800u);

    // Region ids 8 and -2 and a null path are refused. A missing meta file leaves neither data nor
    // temp file.
    EXPECT_EQ(qx_region_init_file(metaPath(0).c_str(), 8), QX_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(qx_region_init_file(metaPath(0).c_str(), -2), QX_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(qx_region_init_file(nullptr, 0), QX_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(qx_region_init_file((dir / "none.meta").c_str(), 1), QX_STATUS_FILE_OPEN);
    EXPECT_FALSE(exists(dataPath(1)));
    EXPECT_FALSE(exists(dataPath(1) + ".tmp"));
}

// Without a third group the bitmap size rule (C + 13) / 8 must also end at the last tile's byte.
TEST_F(RegionBuild, TwoGroupRegions) {
    struct Case {
        int c0, c1;
        int status;
    } cases[] = {{3, 2, 0}, {2, 2, 23}, {0, 5, 0}, {6, 5, 23}, {7, 6, 0}, {8, 4, 23}};
    for (const auto& c : cases) {
        BuiltRegion region = buildRegion(simpleRegionSpec({c.c0, c.c1}));
        EXPECT_EQ(buildFromMeta(2, region), c.status) << c.c0 << "+" << c.c1;
        if (c.status != 0) {
            EXPECT_FALSE(exists(dataPath(2)));
            EXPECT_FALSE(exists(dataPath(2) + ".tmp"));
            continue;
        }
        int total = 0, downloaded = 0;
        ASSERT_EQ(qx_region_stat(2, &total, &downloaded), 0);
        EXPECT_EQ(total, int(region.dataFile.size()));
        // Removed so that the next case builds region 2 from nothing.
        qx_remove_region_data(2);
    }
}

TEST_F(RegionBuild, StoredRegionOfAnotherVersionIsKept) {
    BuiltRegion old = buildRegion(simpleRegionSpec({2, 2, 2}, {1, 0, 0, 1, 0, 0}));
    BuiltRegion next = buildRegion(simpleRegionSpec({2, 2, 2}, {1, 0, 0, 2, 0, 0}));
    writeRegionFiles(dataPath(0), old, {3});
    // The specs differ only in their fourth version value. Over the stored older version the build
    // is refused and the old file stays.
    EXPECT_EQ(buildFromMeta(0, next), QX_STATUS_META_MALFORMED);
    EXPECT_EQ(stored(0), old.dataFileWithMissing({3}));

    // Once the old version is removed, as the download side does, the new one builds.
    qx_remove_region_data(0);
    EXPECT_EQ(buildFromMeta(0, next), 0);
    // A stored file whose bitmap belongs elsewhere is no sound region: it is rebuilt.
    writeRegionFiles(dataPath(0), old, {3});
    writeFileBytes(dataPath(0) + ".chk", next.chkFile());
    EXPECT_EQ(buildFromMeta(0, next), 0);
    // The rebuild marks all six tiles missing again.
    EXPECT_EQ(stored(0), next.dataFileWithMissing({0, 1, 2, 3, 4, 5}));
}

// A write leaves the region open, and the rebuild must replace that open copy. Afterwards tile 0
// is no longer counted: downloaded is the header plus tile 1 only.
TEST_F(RegionBuild, RebuildReplacesAnOpenCopy) {
    BuiltRegion region = buildRegion(simpleRegionSpec({2, 2, 2}));
    ASSERT_EQ(buildFromMeta(0, region), 0);
    ASSERT_EQ(qx_region_write(0, int(region.tiles[0].offset), int(region.tiles[0].length),
                              region.tileBytes(0).data()), 0);  // leaves the region open
    ASSERT_EQ(buildFromMeta(0, region), 0);
    int total = 0, downloaded = 0;
    ASSERT_EQ(qx_region_write(0, int(region.tiles[1].offset), int(region.tiles[1].length),
                              region.tileBytes(1).data()), 0);
    ASSERT_EQ(qx_region_stat(0, &total, &downloaded), 0);
    EXPECT_EQ(downloaded, int(region.tilesStart + region.tiles[1].length));
}

}  // namespace
