/*
 * Tests how a built region finds and reads data tiles. Each test builds region 0 from its meta
 * file through the fixture, opens it with _qx_region_open, and looks a point up with
 * _qx_region_find_tile. The tile found is then read with _qx_region_read_tile. Each handle that
 * opens is given back with _qx_region_release.
 */
#include <gtest/gtest.h>

#include "engine/base/qx_status.h"
#include "tests/engine/region_fixture.h"

using namespace testing_support;

namespace {

using RegionTileRead = RegionFixture;

// Group 0 at origin (100, 200): a 2×2 block at code 0, single tiles at codes 4 = (2, 0) and
// 12 = (2, 2).
RegionSpec blockSpec() {
    // The second field of each tile entry is the block shift that lookup reports: 1 for the 2×2
    // block at code 0, and 0 for the two single tiles.
    RegionSpec spec = simpleRegionSpec({0, 1, 1});
    spec.groups[0].tiles = {{0, 1, withCheckByte({1, 2, 3})},
                            {4, 0, withCheckByte({4, 5})},
                            {12, 0, withCheckByte({6, 7, 8, 9})}};
    return spec;
}

TEST_F(RegionTileRead, FindsTheBlockHoldingADataTile) {
    ASSERT_EQ(buildFromMeta(0, buildRegion(blockSpec())), 0);
    qx_open_region* r = _qx_region_open(0);
    ASSERT_NE(r, nullptr);
    struct Case {
        int x, y;
        // Failing cases give only a status, so the other fields stay 0 and are not checked.
        int status, entry = 0, shift = 0, blockX = 0, blockY = 0;
    } cases[] = {
        {100, 200, 0, 2, 1, 100, 200},
        {101, 201, 0, 2, 1, 100, 200},
        {102, 200, 0, 3, 0, 102, 200},
        {102, 202, 0, 4, 0, 102, 202},
        {103, 200, QX_STATUS_TILE_NOT_INDEXED},
        {99, 200, QX_STATUS_TILE_NOT_INDEXED},
        {100, 199, QX_STATUS_TILE_NOT_INDEXED},
        {5000, 9000, QX_STATUS_TILE_NOT_INDEXED},
    };
    // (101, 201) falls inside the 2×2 block and resolves to its corner (100, 200). (103, 200) lies
    // just past the single tile at x 102. (99, 200) and (100, 199) lie before the origin.
    for (const auto& c : cases) {
        qx_region_tile t{};
        ASSERT_EQ(_qx_region_find_tile(r, 0, c.x, c.y, &t), c.status) << c.x << "," << c.y;
        if (c.status) continue;
        EXPECT_EQ(t.entry, c.entry);
        EXPECT_EQ(t.block_shift, c.shift);
        EXPECT_EQ(t.block_x, c.blockX);
        EXPECT_EQ(t.block_y, c.blockY);
    }
    qx_region_tile t{};
    EXPECT_EQ(_qx_region_find_tile(r, 3, 100, 200, &t), QX_STATUS_TILE_NOT_INDEXED);
    EXPECT_EQ(r->suffix_length, 1);
    EXPECT_EQ(r->code_count, 1);
    EXPECT_EQ(r->code_value_count, 3);
    _qx_region_release(r);
}

TEST_F(RegionTileRead, ReadsDownloadedTilesOnly) {
    BuiltRegion region = buildRegion(blockSpec());
    ASSERT_EQ(buildFromMeta(0, region), 0);
    qx_open_region* r = _qx_region_open(0);
    ASSERT_NE(r, nullptr);
    qx_region_tile t{};
    ASSERT_EQ(_qx_region_find_tile(r, 0, 102, 200, &t), 0);
    std::vector<unsigned char> bytes;
    // The meta build leaves every tile missing, so the read is refused, yet lookup has already
    // filled in the tile's start and length.
    EXPECT_EQ(_qx_region_read_tile(r, &t, &bytes), QX_STATUS_TILE_NOT_DOWNLOADED);
    EXPECT_EQ(t.start, region.tiles[1].offset);
    EXPECT_EQ(t.length, region.tiles[1].length);
    _qx_region_release(r);

    auto tile = region.tileBytes(1);
    ASSERT_EQ(qx_region_write(0, int(t.start), int(tile.size()), tile.data()), 0);
    // The region is opened again after the write, and the same tile record now reads back exactly
    // the bytes written.
    r = _qx_region_open(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(_qx_region_read_tile(r, &t, &bytes), 0);
    EXPECT_EQ(bytes, tile);
    _qx_region_release(r);
}

}  // namespace
