#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/base/geo_config.h"
#include "render/base/geo_util.h"

namespace {

class ProjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGeoConfig();
        TILE_SIZE = 512;
        GeoUtil::initUtil();
    }
    void TearDown() override { resetGeoConfig(); }
};

TEST_F(ProjectionTest, WorldEdgesAndRoundTrips) {
    const double r0 = GeoUtil::radsPerPixel(512, 0);
    EXPECT_NEAR(GeoUtil::lon2pix(180, r0), 256, 1e-9);
    EXPECT_NEAR(GeoUtil::lat2pix(85.0511287798, r0, 0), 256, 1e-9);
    const double r13 = GeoUtil::radsPerPixel(512, 13);
    EXPECT_NEAR(GeoUtil::pix2lat(GeoUtil::lat2pix(39.9, r13, 13), r13, 13), 39.9, 1e-9);

    const GeoXYDouble beijing = GeoUtil::posToMercPix(GeoPosition(39.9, 116.4), 13);
    EXPECT_NEAR(beijing.x, 1356158.29, 0.01);
    EXPECT_NEAR(beijing.y, 507756.13, 0.01);
    const GeoPosition back = GeoUtil::mercPixToPos(beijing, 13);
    EXPECT_NEAR(back.lat(), 39.9, 1e-9);
    EXPECT_NEAR(back.lon(), 116.4, 1e-9);
    // Far beyond the pole the latitude stays a number.
    EXPECT_NEAR(GeoUtil::pix2lat(1e12, 0, 13), 90, 1e-9);

    EXPECT_EQ(GeoUtil::mercXYToNE({-1, 512}), (GeoXYInteger{-1, 1}));
    EXPECT_EQ(GeoUtil::mercXYToNE({std::nan(""), 1e300}),
              (GeoXYInteger{0, std::numeric_limits<int32_t>::max()}));
}

TEST_F(ProjectionTest, WrapsColumnsAndPixelsRoundTheGlobe) {
    struct Case {
        int32_t x, z, want;
    };
    for (const Case& c : {Case{4, 3, -4}, Case{-5, 3, 3}, Case{3, 3, 3}, Case{-4, 3, -4},
                          Case{12, 3, -4}, Case{std::numeric_limits<int32_t>::max(), 3, -1}}) {
        EXPECT_EQ(GeoUtil::indexXMod(c.x, c.z), c.want) << c.x;
    }
    EXPECT_DOUBLE_EQ(GeoUtil::mercXMod(256.25, 0), -255.75);
    EXPECT_DOUBLE_EQ(GeoUtil::mercXMod(-300.25, 0), 211.75);
    EXPECT_DOUBLE_EQ(GeoUtil::mercXMod(100, 0), 100);
    EXPECT_TRUE(std::isnan(GeoUtil::mercXMod(INFINITY, 0)));

    for (auto [n, want] : {std::pair{1, 1}, {3, 4}, {4, 4}, {5, 8}, {600, 1024}, {0, 0}}) {
        EXPECT_EQ(GeoUtil::getPower2(n), want) << n;
    }
}

TEST_F(ProjectionTest, TileGridAroundACentre) {
    const auto r = GeoUtil::handlePortrayMapRequest({1356158.29, 507756.13}, 13);
    EXPECT_EQ(r.centerXYZ, (GeoXYZ{2648, 991, 13}));
    EXPECT_EQ(r.fixedGridPixelOffset, (GeoXYFloat{-126, 108}));
    EXPECT_NEAR(r.radiusY.distance, 1874, 1);
    EXPECT_EQ(r.radiusY.uom, 0);
    EXPECT_EQ(r.centerXY, (GeoXYDouble{1356158.29, 507756.13}));

    const auto neg = GeoUtil::handlePortrayMapRequest({-1, -1}, 13);
    EXPECT_EQ(neg.centerXYZ, (GeoXYZ{-1, -1, 13}));
    EXPECT_EQ(neg.fixedGridPixelOffset, (GeoXYFloat{-255, 255}));

    try {
        GeoUtil::handlePortrayMapRequest({0, INFINITY}, 13);
        FAIL() << "an infinite y is refused";
    } catch (const GeoException& e) {
        EXPECT_EQ(e.name, "MERCATOR_Y_INFINITY");
        EXPECT_EQ(e.reason, "Mercator y infinite");
    }
    EXPECT_THROW(GeoUtil::handlePortrayMapRequest({0, std::nan("")}, 13), GeoException);
    EXPECT_THROW(GeoUtil::handlePortrayMapRequest({std::nan(""), 0}, 13), GeoException);
}

std::vector<GeoTile> tiles(std::initializer_list<GeoXYZ> xyzs) {
    std::vector<GeoTile> out;
    for (const auto& v : xyzs) {
        GeoTile t(GeoMapLayerProperty::getInstance(0));
        t.xyz() = v;
        out.push_back(t);
    }
    return out;
}

TEST_F(ProjectionTest, TilesBetweenZoomLevels) {
    EXPECT_FALSE(GeoUtil::findOverlapXYs({}, 3));
    const auto finer = GeoUtil::findOverlapXYs(tiles({{1, -1, 2}, {1, -1, 2}}), 3);
    EXPECT_EQ(*finer, (std::vector<GeoXYInteger>{{2, -2}, {2, -1}, {3, -2}, {3, -1}}));
    const auto same = GeoUtil::findOverlapXYs(tiles({{1, 1, 2}, {0, 1, 2}, {1, 1, 2}}), 2);
    EXPECT_EQ(*same, (std::vector<GeoXYInteger>{{1, 1}, {0, 1}}));
    const auto coarser = GeoUtil::findOverlapXYs(tiles({{5, -3, 4}, {4, -4, 4}, {-1, 7, 4}}), 2);
    EXPECT_EQ(*coarser, (std::vector<GeoXYInteger>{{1, -1}, {-1, 1}}));

    const auto touched = GeoUtil::getTouchTilesAtMerc({510, 10}, 7, 20);
    ASSERT_EQ(touched.size(), 4u);
    EXPECT_EQ(touched[0].xyz(), (GeoXYZ{0, -1, 7}));
    EXPECT_EQ(touched[1].xyz(), (GeoXYZ{1, -1, 7}));
    EXPECT_EQ(touched[3].xyz(), (GeoXYZ{1, 0, 7}));
    EXPECT_TRUE(GeoUtil::getTouchTilesAtMerc({0, 0}, 7, -600).empty());
}

TEST_F(ProjectionTest, CoverageOfATileByAnotherLevel) {
    const std::vector<GeoXYZ> fine = {{2, 2, 3}, {3, 2, 3}, {2, 3, 3}};
    GeoXYZ coarse{1, 1, 2};
    EXPECT_FALSE(GeoUtil::covered(coarse, fine, 3, -10, -10, 10, 10));
    // Clipped to the visible column 2 only: both of its children are there.
    EXPECT_TRUE(GeoUtil::covered(coarse, fine, 3, -10, -10, 2, 10));
    // Wholly outside the bounds: nothing to draw, so covered.
    EXPECT_TRUE(GeoUtil::covered(coarse, fine, 3, 5, 5, 9, 9));

    GeoXYZ child{9, 5, 4};  // column 9 wraps to -7 at zoom 4, whose parent is (-4, 2)
    EXPECT_TRUE(GeoUtil::covered(child, {{-4, 2, 3}}, 3, 0, 0, 0, 0));
    EXPECT_EQ(child.x, -7);
}

TEST_F(ProjectionTest, ValueTypesHashAndDescribe) {
    EXPECT_EQ((GeoXYZ{1, 2, 3}).hash(), 74069u);
    EXPECT_EQ((GeoXYZ{1, 2, 3}).description(), "1_2_3");
    EXPECT_EQ((GeoXYInteger{2, 3}).hash(), 2u * 29 + 3 + 2523);
    EXPECT_EQ((GeoXYInteger{-2, 3}).description(), "x: -2 | y: 3");
    EXPECT_EQ((GeoXYDouble{1.5, -2}).description(), "x: 1.500000 | y: -2.000000");
    EXPECT_EQ((GeoXYDouble{1.5, -2}).hash(), (GeoXYDouble{1.5, -2}).hash());

    GeoTile a(GeoMapLayerProperty::getInstance(0));
    a.xyz() = {10, 20, 15};
    EXPECT_EQ(a.description(), "10_20_15_0_");
    GeoTile other(std::make_shared<GeoMapLayerProperty>(0));
    other.xyz() = {10, 20, 15};
    EXPECT_FALSE(a == other);
    a.setDistanceFromCenter(4);
    const GeoTile c = a.copy();
    EXPECT_TRUE(c == a);
    EXPECT_EQ(c.hash(), a.hash());
    EXPECT_EQ(c.distanceFromCenter(), 0);
    EXPECT_FALSE(GeoMapLayerProperty::getInstance(3));
    EXPECT_EQ(GeoMapLayerProperty::getInstance(2)->mapLayerType, 2);
}

}  // namespace
