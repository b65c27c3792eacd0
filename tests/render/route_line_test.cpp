// Route lines: thinning per zoom band, the draw step, the drawing square, stroke widths, the
// segments handed to the smooth-line drawer, and shape name refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "render/base/geo_config.h"
#include "render/overlays/geo_shape.h"
#include "render/base/geo_util.h"
#include "render/overlays/qx_smooth_line.h"
#include "tests/render/gl_fixture.h"

namespace {

// Each test starts from a reset geo config with the runtime config applied and g_scale at 1, so
// thinning distances, widths and the drawing square below are in single-density pixels; TearDown
// resets again so a test that changes g_scale or the config leaves nothing behind.
class RouteLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGeoConfig();
        applyRuntimeConfig();
        g_scale = 1;
    }
    void TearDown() override { resetGeoConfig(); }

    // A line through zoom-13 mercator pixels.
    static std::shared_ptr<GeoPolyline> lineThrough(const std::vector<GeoXYDouble>& points) {
        std::vector<GeoPosition> positions;
        // Points are given in zoom-13 mercator pixels and turned into positions, so mercXYs()
        // hands the same pixels back: lineAlongX({0, 10}) yields x = 1000 and 1010.
        for (const auto& p : points) positions.push_back(GeoUtil::mercPixToPos(p, 13));
        return GeoPolyline::initWithPositions(positions, "traffic_0", {320, 480});
    }
    // Points along x at the given distances from (1000, 1000).
    static std::shared_ptr<GeoPolyline> lineAlongX(const std::vector<double>& xs) {
        std::vector<GeoXYDouble> points;
        for (double x : xs) points.push_back({1000 + x, 1000});
        return lineThrough(points);
    }
};

TEST_F(RouteLineTest, ConstructionDefaults) {
    auto line = lineAlongX({0, 10});
    EXPECT_EQ(0xFF0000FFu, line->fillColor());
    EXPECT_EQ(8, line->strokeSize());
    EXPECT_FLOAT_EQ(0.6f, line->opacity());
    EXPECT_TRUE(line->visible());
    EXPECT_EQ(2u, line->mercXYs().size());
    EXPECT_NEAR(1010, line->mercXYs()[1].x, 1e-6);
}

// Each case lists the indices sequenceAtZ keeps, and getPointIdxs indexes that kept list, so it is
// always 0..n-1. At zoom 13 the limit is about 6.67 pixels: in {0, 5, 20} the 5 is dropped and 20
// kept. Zoom 12 thins like 13 and zoom 10 like 11, where the limit is four times larger (26.7): in
// {0, 20, 40, 60} the 20 goes, 40 stays, and 60 stays as the last point. Band 9 is 16 times
// (106.7), so 100 goes and 200 stays.
TEST_F(RouteLineTest, PointsCloserThanAboutSevenPixelsAtTheBandLevelAreDropped) {
    struct Case {
        std::vector<double> xs;
        int32_t z;
        std::vector<int32_t> kept;
    };
    const Case cases[] = {
        {{0, 5, 20}, 13, {0, 2}},
        {{0, 5, 20}, 12, {0, 2}},
        {{0, 5, 10, 20}, 13, {0, 2, 3}},
        {{0, 10, 11}, 13, {0, 1, 2}},       // the last point stays even 1 pixel after another
        {{0, 5, 20}, 14, {0, 1, 2}},        // no thinning from zoom 14 on
        {{0, 20, 40, 60}, 11, {0, 2, 3}},   // band 11: 26.7 zoom-13 pixels
        {{0, 20, 40, 60}, 10, {0, 2, 3}},
        {{0, 100, 200, 230}, 9, {0, 2, 3}}, // band 9: 106.7
    };
    for (const auto& c : cases) {
        auto line = lineAlongX(c.xs);
        EXPECT_EQ(c.kept, line->sequenceAtZ(c.z)) << "zoom " << c.z;
        std::vector<int32_t> entries(c.kept.size());
        for (size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<int32_t>(i);
        EXPECT_EQ(entries, line->getPointIdxs(c.z)) << "the draw list is every entry";
    }
}

// At scale 2 the limit doubles to about 13.3 pixels, so 10 and 13 are both dropped and 20 is kept
// as the last point.
TEST_F(RouteLineTest, ADoubleDensityScreenDoublesTheThinningDistance) {
    g_scale = 2;
    EXPECT_EQ((std::vector<int32_t>{0, 3}), lineAlongX({0, 10, 13, 20})->sequenceAtZ(13));
}

// Both ends survive even when only half a pixel apart and at every zoom from 0 to 20.
TEST_F(RouteLineTest, ATwoPointLineKeepsBothPointsAtEveryLevel) {
    auto line = lineAlongX({0, 0.5});
    for (int32_t z = 0; z <= 20; ++z) {
        EXPECT_EQ((std::vector<int32_t>{0, 1}), line->sequenceAtZ(z)) << "zoom " << z;
    }
}

// getDrawStep turns from 3 to 1 just above 10.0. The square is 576.8 pixels wide both ways,
// centred on the 320 x 480 view's middle (160, 240); its half side of 288.4 equals half the view's
// diagonal, sqrt(160² + 240²). needDrawline refuses a segment only when both ends lie beyond the
// same side of the square.
TEST_F(RouteLineTest, DrawStepWidthAndSquare) {
    EXPECT_EQ(3, GeoPolyline::getDrawStep(10.0f));
    EXPECT_EQ(1, GeoPolyline::getDrawStep(10.01f));
    EXPECT_EQ(3, GeoPolyline::getDrawStep(5.0f));
    EXPECT_EQ(4.0f, GeoPolyline::lineWidth(8, 4));
    EXPECT_EQ(8.0f, GeoPolyline::lineWidth(8, 0));
    EXPECT_EQ(8.0f, GeoPolyline::lineWidth(8, 64));

    auto line = lineAlongX({0, 10});
    EXPECT_NEAR(-128.4, line->minX(), 0.05);
    EXPECT_NEAR(448.4, line->maxX(), 0.05);
    EXPECT_NEAR(-48.4, line->minY(), 0.05);
    EXPECT_NEAR(528.4, line->maxY(), 0.05);
    EXPECT_FALSE(line->needDrawline(-200, 10, -130, 300)) << "both ends left of the square";
    EXPECT_FALSE(line->needDrawline(500, 10, 449, 300));
    EXPECT_FALSE(line->needDrawline(10, -50, 300, -49));
    EXPECT_FALSE(line->needDrawline(10, 529, 300, 600));
    EXPECT_TRUE(line->needDrawline(-200, 100, 500, 200)) << "crossing the square";
    // The first end lies above and left of the square and the second inside it, so no single side
    // rules it out.
    EXPECT_TRUE(line->needDrawline(-200, -100, 10, 10));
}

// Each segment is {x1, y1, x2, y2} in view pixels.
TEST_F(RouteLineTest, SegmentsChainThroughEveryStepthPointAndTheLast) {
    // Eight points 15 zoom-13 pixels apart; the view's top-left corner so that the first point
    // sits at view (0, 100).
    std::vector<double> xs;
    for (int i = 0; i < 8; ++i) xs.push_back(i * 15.0);
    auto line = lineAlongX(xs);
    const GeoXYDouble m0 = line->mercXYs()[0];

    // Zoom 15: every point, step 1, at 4 view pixels per zoom-13 pixel.
    auto segs = line->segments({4 * m0.x, 4 * m0.y + 100}, 15, 15);
    ASSERT_EQ(7u, segs.size());
    EXPECT_NEAR(0, segs[0][0], 1e-3);
    EXPECT_NEAR(100, segs[0][1], 1e-3);
    EXPECT_NEAR(60, segs[0][2], 1e-3);
    // At 4 view pixels per zoom-13 pixel the points lie 60 apart, so the seventh segment ends at 7
    // × 60 = 420.
    EXPECT_NEAR(420, segs[6][2], 1e-3);

    // Zoom 10: band 11 keeps every other point (15 < 26.7 pixels), step 3 over those.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 4, 6, 7}), line->sequenceAtZ(10));
    // At zoom 10 one zoom-13 pixel is 2^-3 = 0.125 view pixels, so point 6 (90 pixels out) lands
    // at x = 11.25.
    const double s = std::pow(2.0, 10 - 13);
    segs = line->segments({s * m0.x, s * m0.y + 100}, 10, 10);
    ASSERT_EQ(2u, segs.size()) << "entries 0, 3 and the last (4)";
    EXPECT_NEAR(0, segs[0][0], 1e-3);
    EXPECT_NEAR(s * 90, segs[0][2], 1e-3);  // entry 3 is point 6
    EXPECT_NEAR(s * 90, segs[1][0], 1e-3);
    EXPECT_NEAR(s * 105, segs[1][2], 1e-3);

    // Far off to the left: nothing is drawn.
    EXPECT_TRUE(line->segments({4 * m0.x + 5000, 4 * m0.y + 100}, 15, 15).empty());
}

// Thirty points 10 pixels apart give 29 segments at zoom 13. After setPositions, the same call
// must give the new line's single segment, so the kept sequences and draw lists are rebuilt, not
// read from before.
TEST_F(RouteLineTest, NewPointsStartTheCachesAgain) {
    std::vector<double> xs;
    for (int i = 0; i < 30; ++i) xs.push_back(i * 10.0);
    auto line = lineAlongX(xs);
    const GeoXYDouble m0 = line->mercXYs()[0];
    ASSERT_EQ(29u, line->segments({m0.x, m0.y}, 13, 13).size());
    line->setPositions(std::vector<GeoPosition>{GeoUtil::mercPixToPos({1000, 1000}, 13),
                                                GeoUtil::mercPixToPos({1010, 1000}, 13)});
    EXPECT_EQ(1u, line->segments({m0.x, m0.y}, 13, 13).size());
    // Passing std::nullopt empties the line. segments() and getPointIdxs() then return empty
    // results without failing.
    line->setPositions(std::nullopt);
    EXPECT_TRUE(line->segments({m0.x, m0.y}, 13, 13).empty()) << "a line without points";
    EXPECT_TRUE(line->getPointIdxs(13).empty());
}

// The empty name, a lone blank and a leading or trailing blank all throw GeoException with the
// same name and reason. A blank inside the name is allowed, as the last check shows.
TEST_F(RouteLineTest, NamesMayNotBeginOrEndWithABlank) {
    for (const char* name : {"", " ", " traffic_0", "traffic_0 "}) {
        try {
            GeoPolyline::initWithPositions({}, name, {320, 480});
            ADD_FAILURE() << "accepted \"" << name << "\"";
        } catch (const GeoException& e) {
            EXPECT_EQ("InvalidShapeName", e.name);
            EXPECT_EQ("Shape name can't begin or end with space", e.reason);
        }
    }
    EXPECT_EQ("DistanceMeasuringLine1 2", GeoShape("DistanceMeasuringLine1 2").name());
}

using RouteLineDrawTest = RenderGLTest;

// The gathered drawing gives the very picture of one smooth-line call per segment, overlaps,
// a segment without direction and more strips than one call takes included.
TEST_F(RouteLineDrawTest, GatheredStripsDrawWhatOneCallPerSegmentDraws) {
    // The list holds a zero-length segment at (30, 50) and segments that cross one another.
    std::vector<std::array<float, 4>> segs = {
        {4, 4, 60, 10}, {60, 10, 30, 50}, {30, 50, 30, 50}, {30, 50, 5, 58}, {10, 30, 58, 30}};
    // Each short strip gets y2 raised by 0, 1 or 2 depending on i % 3, so the strips point in
    // three directions.
    for (int i = 0; i < 8300; ++i) {
        const float t = static_cast<float>(i) / 8300;
        segs.push_back({8 + 40 * t, 40, 9 + 40 * t, 41.0f + static_cast<float>(i % 3)});
    }
    // Both pictures start from the same white clear and use the same width and colour, so any
    // difference in the read-back pixels comes from how the segments were drawn.
    const auto picture = [&](bool gathered) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (gathered) {
            GeoPolyline::drawSegments(segs, 6, 0xAA00A0FF);
        } else {
            for (const auto& s : segs) qxSmoothLine::drawWithX1(s[0], s[1], s[2], s[3], 6, 0xAA00A0FF);
        }
        return drawable->readPixels();
    };
    const auto oneByOne = picture(false);
    const auto gathered = picture(true);
    EXPECT_EQ(oneByOne, gathered);
    // (32, 7) lies on the first segment: from (4, 4) to (60, 10), y at x = 32 is 4 + 28/56 × 6 =
    // 7.
    EXPECT_EQ(0xFF00A0FFu, drawable->pixelAt(32, 7)) << "the top byte of the colour is not drawn";
    // Drawing must not leave blending or 2D texturing enabled for whatever draws next.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
