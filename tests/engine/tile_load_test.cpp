// Rendering tiles read from region files: complete regions, missing and damaged data tiles.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_geometry.h"
#include "engine/data/qx_cities.h"
#include "engine/draw/qx_render.h"
#include "engine/base/qx_status.h"
#include "tests/support/region_builder.h"
#include "tests/support/render_fixture.h"
#include "tests/support/resource_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/source_paths.h"

using testing_support::cairo_pixel;
using testing_support::TileFeature;
using testing_support::TileSpec;

namespace {

// A tile of Guangzhou (region 2 of the small test country) at zoom 16.
const int kX = testing_support::globalOf(113.3, 23.2).x >> 8;
// Both coordinates drop the low 8 bits of the global position, so kX and kY index 256-pixel tiles
// at zoom 16, and the tests rebuild pixel positions as kX * 256 plus an offset.
const int kY = testing_support::globalOf(113.3, 23.2).y >> 8;
constexpr int kRegion = 2;
// Feature types written with the city style: the centre tile's lake uses kWater and each
// neighbour's place uses kPoi.
enum { kPoi = 2, kWater = 3 };

// Each test starts from the render resources plus the small country's tables, and tears down by
// freeing those tables and clearing the caches before the base fixture, so one test's cached tiles
// never serve the next test's region files.
class TileLoadTest : public testing_support::RenderFixture {
protected:
    testing_support::TempDir tables_;
    void SetUp() override {
        set_up(testing_support::sourceResources() + "/kovramapres");
        // The test country's tables name the whole-country region's files "quanguo/quanguo".
        testing_support::ResourceBuilder::smallCountry().write(tables_.path());
        // Failing here stops the test, since every render below needs the tables that map the tile
        // to region 2.
        ASSERT_EQ(0, _qx_resource_tables_load(tables_.str().c_str()));
    }
    void TearDown() override {
        _qx_resource_tables_free();
        qx_clear_caches();
        RenderFixture::TearDown();
    }

    // The 3 × 3 data tiles around (kX, kY) at level 16; the centre holds a named lake, the
    // others a place each. Tile i of the result is the one at (dx, dy) in code order.
    testing_support::BuiltRegion region(std::vector<std::vector<unsigned char>>* records = nullptr) {
        testing_support::RegionSpec spec;
        testing_support::TileCodes codes = testing_support::tile_codes();
        spec.codeItems = {{4, 0}, {8, 12}};
        // Code i maps to value i for all 256 codes, so types and colours read through the table
        // equal those written.
        for (int i = 0; i < 256; ++i) spec.codeValues.push_back((uint16_t)i);
        spec.suffixLength = 3;
        testing_support::RegionGroup g0;
        // With the origin one tile up and left, dx and dy from 0 to 2 cover the 3 × 3 block and
        // (1, 1) is (kX, kY).
        g0.originX = kX - 1;
        g0.originY = kY - 1;
        std::vector<std::pair<uint32_t, std::pair<int, int>>> cells;
        for (int dx = 0; dx < 3; ++dx)
            for (int dy = 0; dy < 3; ++dy) cells.push_back({(uint32_t)qx_morton_code(dx, dy), {dx, dy}});
        // Sorting by Morton code makes the push order the code order, so index 3 is the centre,
        // whose code is 3.
        std::sort(cells.begin(), cells.end());
        for (auto& [code, at] : cells) {
            TileSpec t;
            TileFeature f;
            // The neighbours get one-point places named from their cell, e.g. (2, 1) becomes
            // "p21", the tile at kX + 1.
            if (at.first == 1 && at.second == 1) {
                f.type = kWater;
                f.named = true;
                f.name = testing_support::to_gb18030("湖");
                f.points = {{20, 20, 0}, {120, 20, 0}, {120, 120, 0}, {20, 120, 0}};
            } else {
                f.type = kPoi;
                f.named = true;
                f.name = "p" + std::to_string(at.first) + std::to_string(at.second);
                f.points = {{30, 30, 0}};
            }
            t.old_features = {f};
            testing_support::RegionTile rt;
            rt.code = code;
            rt.bytes = testing_support::build_tile(t, *qx_style_city());
            // Callers that pass a vector get each tile's bytes in the same code order as the
            // region's tiles.
            if (records) records->push_back(rt.bytes);
            g0.tiles.push_back(rt);
        }
        // The region gets a second group with no tiles.
        spec.groups = {g0, testing_support::RegionGroup{}};
        return testing_support::buildRegion(spec);
    }
    std::string data_path() const { return data_.str() + "/guangdong/guangzhou.dat"; }
    int centre_index() const { return 3; }  // code 3 = (1, 1)

    std::vector<_qx_lostdata> lost() {
        int n = 0;
        _qx_lostdata* l = qx_get_lost_data_list(&n);
        // Copies the n entries the engine reports; with n = 0 the vector is empty.
        return std::vector<_qx_lostdata>(l, l + n);
    }
};

TEST_F(TileLoadTest, CompleteRegionDrawsItsTiles) {
    testing_support::BuiltRegion r = region();
    testing_support::writeRegionFiles(data_path(), r, {});
    int n = 0;
    _qx_label* labels = qx_render_tile(kX, kY, 16, &n);
    ASSERT_NE(nullptr, labels);
    EXPECT_EQ(0, qx_get_error());
    EXPECT_EQ(cairo_pixel(0xA8CAFE), pixel(140, 140));
    ASSERT_EQ(1, n);  // the lake; the places of the neighbours lie outside
    EXPECT_EQ(testing_support::to_gb18030("湖"), std::string(labels[0].text));
    EXPECT_TRUE(lost().empty());
    // Again from the caches, and the neighbour sharing the same data tiles.
    labels = qx_render_tile(kX, kY, 16, &n);
    EXPECT_EQ(1, n);
    // The tile east of the centre is data cell (2, 1), whose only feature is the place "p21".
    labels = qx_render_tile(kX + 1, kY, 16, &n);
    ASSERT_EQ(1, n);
    EXPECT_STREQ("p21", labels[0].text);
}

TEST_F(TileLoadTest, NearestNamedPlaceOrArea) {
    testing_support::writeRegionFiles(data_path(), region(), {});
    const int px = kX * 256, py = kY * 256;
    // (70, 60) lies inside the lake's square from 20 to 120 on both axes.
    const char* name = qx_find_nearest_poi(kX, kY, 16, px + 70, py + 60);  // the lake's centre
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(testing_support::to_gb18030("湖"), std::string(name));
    // (40, 20) in the eastern tile is about 14 pixels from the place at (30, 30) there.
    name = qx_find_nearest_poi(kX, kY, 16, px + 256 + 40, py + 20);  // by the place east of it
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ("p21", name);
    EXPECT_EQ(0, qx_get_error());
    EXPECT_NE(nullptr, qx_get_poi_name_at(113.3, 23.2, 16));
}

TEST_F(TileLoadTest, MissingTilesAreRecordedAndFailTheRender) {
    testing_support::BuiltRegion r = region();
    // Data tiles 0 and 3 are left out of the written files.
    testing_support::writeRegionFiles(data_path(), r, {0, centre_index()});
    // Starting n at 5 checks that a failed render resets the count to 0.
    int n = 5;
    EXPECT_EQ(nullptr, qx_render_tile(kX, kY, 16, &n));
    EXPECT_EQ(0, n);
    EXPECT_EQ(QX_STATUS_TILE_NOT_DOWNLOADED, qx_get_error());
    std::vector<_qx_lostdata> l = lost();
    ASSERT_EQ(2u, l.size());
    // Lost entries come in tile order, each with the region and the missing tile's offset and
    // length.
    for (size_t i = 0; i < 2; ++i) {
        int tile = i == 0 ? 0 : centre_index();
        EXPECT_EQ(kRegion, l[i].region_id);
        EXPECT_EQ((int)r.tiles[(size_t)tile].offset, l[i].offset);
        EXPECT_EQ((int)r.tiles[(size_t)tile].length, l[i].length);
        EXPECT_EQ(0, l[i].type);
    }
}

TEST_F(TileLoadTest, DamagedTileIsRecordedForFetchingAgain) {
    testing_support::BuiltRegion r = region();
    r.dataFile[r.tiles[4].offset + 2] ^= 0x01;  // the tile's bytes now XOR to 0xFE
    testing_support::writeRegionFiles(data_path(), r, {});
    int n = 0;
    EXPECT_EQ(nullptr, qx_render_tile(kX, kY, 16, &n));
    EXPECT_EQ(QX_STATUS_TILE_DAMAGED, qx_get_error());
    std::vector<_qx_lostdata> l = lost();
    ASSERT_EQ(1u, l.size());
    EXPECT_EQ((int)r.tiles[4].offset, l[0].offset);
    EXPECT_EQ((int)r.tiles[4].length, l[0].length);
    // Type 1 marks a damaged tile; missing tiles above carry type 0.
    EXPECT_EQ(1, l[0].type);
}

// No region files are written, so the whole region is reported, with offset and length both 0.
TEST_F(TileLoadTest, MissingRegionFileIsRecordedWhole) {
    int n = 0;
    EXPECT_EQ(nullptr, qx_render_tile(kX, kY, 16, &n));
    EXPECT_EQ(QX_STATUS_REGION_MISSING, qx_get_error());
    std::vector<_qx_lostdata> l = lost();
    ASSERT_EQ(1u, l.size());
    EXPECT_EQ(kRegion, l[0].region_id);
    EXPECT_EQ(0, l[0].offset);
    EXPECT_EQ(0, l[0].length);
}

}  // namespace
