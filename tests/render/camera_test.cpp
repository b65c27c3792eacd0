/*
 * Tests the camera of GeoMapView: the screen footprint in tiles as the map turns, wrapping of
 * degrees, round trips between screen and map under rotation and tilt, panning with wrap and
 * clamp, the service-area and non-finite guards, zooming across level nine, zooming about an
 * anchor, eased rotation on a virtual clock, and two-finger turns with their logged warnings. The
 * fixture resets the global configuration and the log history before and after each test. It then
 * configures a 640 × 1136 display, which at scale 2 gives half-extents of 320 and 568.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/runloop/clock.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGeoConfig();
        applyRuntimeConfig();
        // Level 2 lets warnings reach the history, and the last test reads two of them back.
        LOG_LEVEL = 2;
        GeoLogger::clearHistory();
        GeoUtil::initUtil();
        view.configureCamera({640, 1136});
    }
    void TearDown() override {
        resetGeoConfig();
        GeoLogger::clearHistory();
    }
    // Sets the zoom level before rendering the portray request, so the view and the request agree
    // on the level.
    void centreAt(GeoXYDouble p, int32_t z) {
        view.zoomLevel = static_cast<float>(z);
        view.renderMap(GeoUtil::handlePortrayMapRequest(p, z));
    }
    // The view's time stamps match clock.now(), so advancing this clock drives the eased rotation
    // and the fade start.
    kit::VirtualClock clock;
    GeoMapView view;
};

TEST_F(CameraTest, FootprintOfTheScreenInTilesFollowsTheRotation) {
    // Half of 640 is 320 and half of 1136 is 568 in scaled pixels, spanning 2 tiles to the right
    // and 3 to the bottom. A quarter turn swaps the half-extents and the tile spans.
    EXPECT_FLOAT_EQ(view.mapMode.scale(), 2);
    EXPECT_FLOAT_EQ(view.mapMode.displaySizeConvXR, 320);
    EXPECT_FLOAT_EQ(view.mapMode.displaySizeConvYT, 568);
    EXPECT_EQ(view.mapMode.gridSizeConvXR, 2);
    EXPECT_EQ(view.mapMode.gridSizeConvYB, 3);
    view.mapMode.setZRotation(90, view.displaySize);
    EXPECT_NEAR(view.mapMode.displaySizeConvXR, 568, 1e-3);
    EXPECT_NEAR(view.mapMode.displaySizeConvYT, 320, 1e-3);
    EXPECT_EQ(view.mapMode.gridSizeConvXL, 3);
    // 180 wraps to -180, -190 to 170, the fraction is kept.
    EXPECT_FLOAT_EQ(GeoMapMode::wrapDegrees(180), -180);
    EXPECT_FLOAT_EQ(GeoMapMode::wrapDegrees(-190), 170);
    EXPECT_FLOAT_EQ(GeoMapMode::wrapDegrees(190.5f), -169.5f);

    // Tilt is off: depth and tilt requests change nothing.
    view.mapMode.configViewDepth({640, 1136});
    view.mapMode.setXRotation(-30, view.displaySize);
    // With tilt disabled, configViewDepth keeps nearZ at 1024 and setXRotation leaves the angle at
    // 0.
    EXPECT_EQ(view.mapMode.nearZ, 1024);
    EXPECT_FLOAT_EQ(view.mapMode.xRotation(), 0);
    EXPECT_FLOAT_EQ(view.mapMode.scale(), 2);
}

TEST_F(CameraTest, ConversionsRoundTripWithRotationAndTilt) {
    // The centre converts to the screen centre 320, 568 even at the fractional zoom 13.4, and
    // getCenterPosition recovers latitude 39.9.
    const GeoXYDouble beijing = GeoUtil::posToMercPix(GeoPosition(39.9, 116.4), 13);
    centreAt(beijing, 13);
    view.zoomLevel = 13.4f;
    EXPECT_EQ(view.mercXYToScreenXYConv(beijing, 13), (GeoXYFloat{320, 568}));
    const auto centre = view.getCenterPosition();
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->lat(), 39.9, 1e-9);

    // Only after tilt is enabled and the camera is reconfigured does a tilt of −30 take effect,
    // and nearZ grows past 1024. Two corners and the centre then survive a screen → position →
    // screen round trip to within 0.05 pixel.
    ENABLE_TILT = true;
    view.configureCamera({640, 1136});
    view.mapMode.setZRotation(30, view.displaySize);
    view.mapMode.setXRotation(-30, view.displaySize);
    EXPECT_GT(view.mapMode.nearZ, 1024);
    for (const GeoXYFloat screen : {GeoXYFloat{10, 20}, GeoXYFloat{600, 1100}, GeoXYFloat{320, 568}}) {
        const GeoPosition pos = view.screenXYToPos(screen);
        const GeoXYFloat back = view.positionToScreenXY(pos);
        EXPECT_NEAR(back.x, screen.x, 0.05) << screen.x;
        EXPECT_NEAR(back.y, screen.y, 0.05) << screen.y;
    }
    // The screen centre stays the map centre however the camera turns.
    const GeoPosition middle = view.screenXYToPos({320, 568});
    EXPECT_NEAR(middle.lat(), 39.9, 1e-6);
    EXPECT_NEAR(middle.lon(), 116.4, 1e-6);
}

TEST_F(CameraTest, PanningWrapsRoundTheGlobeAndStopsAtTheTop) {
    // At zoom 5 the world is 16 384 pixels wide, and x 8000 lies in tile 15, since 8000 / 512 =
    // 15.6.
    centreAt({8000, 0}, 5);  // world half-width 8192 at zoom 5
    ASSERT_EQ(view.centerXYZ, (GeoXYZ{15, 0, 5}));
    // A pan of −300 moves x up by 300 to 8300. That is past the half-width 8192, so it wraps to
    // 8300 − 16 384 = −8084.
    view.moveViewX(-300, 0, 5);
    EXPECT_DOUBLE_EQ(view.centerXY->x, -8084);
    view.moveViewX(-300, 0, 5);
    EXPECT_DOUBLE_EQ(view.centerXY->x, -7784);
    EXPECT_EQ(view.centerXYZ.x, -16);  // the index wrapped with the pixels
    // The tile centre −16 × 512 + 256 = −7936, less the map centre −7784, gives −152.
    EXPECT_FLOAT_EQ(view.centerDelta.x, -152);
    EXPECT_EQ(view.panDirection.x, -1);

    centreAt({0, 16000}, 5);
    // y clamps at 16 384 and stays there on a second pan.
    view.moveViewX(0, 1000, 5);
    EXPECT_DOUBLE_EQ(view.centerXY->y, 16384);
    view.moveViewX(0, 1000, 5);
    EXPECT_DOUBLE_EQ(view.centerXY->y, 16384);

    // A pan measured at another zoom is scaled to the tile level.
    centreAt({0, 0}, 5);
    // A pan measured at zoom 6 is halved at level 5, so a pan of −10 moves x by 5.
    view.moveViewX(-10, 0, 6);
    EXPECT_DOUBLE_EQ(view.centerXY->x, 5);
}

TEST_F(CameraTest, PansOutOfTheServiceAreaAndBadNumbersChangeNothing) {
    centreAt({100, 100}, 10);
    // The area test passes only for x < 150. A pan of −100 would move x from 100 to 200, so both
    // the centre and the delta stay as they were, while a pan of −20 reaches 120 and is accepted.
    view.isInChina = [](const GeoXYDouble& s, int32_t) { return s.x < 150; };
    const auto before = *view.centerXY;
    const auto delta = view.centerDelta;
    view.moveViewX(-100, 0, 10);
    EXPECT_EQ(*view.centerXY, before);
    EXPECT_EQ(view.centerDelta, delta);
    // NaN or infinite pan distances, or a NaN zoom, leave the centre unchanged.
    view.moveViewX(NAN, 0, 10);
    view.moveViewX(1, INFINITY, 10);
    view.moveViewX(1, 1, NAN);
    EXPECT_EQ(*view.centerXY, before);
    view.moveViewX(-20, 0, 10);
    EXPECT_DOUBLE_EQ(view.centerXY->x, 120);
}

TEST_F(CameraTest, ZoomingAcrossLevelNineSkipsItAndKeepsTheOldLevelForTheFade) {
    centreAt({1000, 2000}, 8);
    view.zoomLevel = 8.4f;
    view.mapLayers[0]->mainLayerDrawPercent = 1;
    // Going from 8.4 to 8.6 makes the tile level 10, so the centre is scaled by 2² = 4 to 4000,
    // 8000. The layer keeps level 8 and swaps its draw percentages for the fade, and the fade
    // starts now.
    view.zoomViewTo(8.6f, {320, 568});
    EXPECT_FLOAT_EQ(view.zoomLevel, 8.6f);
    EXPECT_EQ(view.centerXYZ.z, 10);
    EXPECT_DOUBLE_EQ(view.centerXY->x, 4000);
    EXPECT_DOUBLE_EQ(view.centerXY->y, 8000);
    EXPECT_EQ(view.mapLayers[0]->centerXYZ.z, 8);
    EXPECT_FLOAT_EQ(view.mapLayers[0]->zoomLayerDrawPercent, 1);
    EXPECT_FLOAT_EQ(view.mapLayers[0]->mainLayerDrawPercent, 0);
    EXPECT_DOUBLE_EQ(view.fadingStartTime, clock.now());
    EXPECT_FALSE(view.zooming);
    // Geo level 9 maps to 10 at zoom 8.6 but to 8 at zoom 9.5.
    EXPECT_EQ(view.getQXZoomLevelByGeoLevel(9), 10);
    view.zoomLevel = 9.5f;
    EXPECT_EQ(view.getQXZoomLevelByGeoLevel(9), 8);

    // Outside the zoom range nothing happens.
    view.zoomViewTo(19, {320, 568});
    view.zoomViewTo(NAN, {320, 568});
    EXPECT_FLOAT_EQ(view.zoomLevel, 9.5f);
}

TEST_F(CameraTest, ZoomingAboutAPointKeepsThatPointStill) {
    centreAt({5000, 3000}, 12);
    view.zoomLevel = 12;
    const GeoXYFloat anchor{100, 200};
    // The map point under the anchor at (100, 200) must stay the same, to within 1e-6, after the
    // zoom.
    const GeoXYDouble before = view.screenXYConvToMercXY(anchor.x, anchor.y, 12);
    view.zoomViewTo(12.3f, anchor);
    const GeoXYDouble after = view.screenXYConvToMercXY(anchor.x, anchor.y, 12);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
}

TEST_F(CameraTest, EasedRotationTakesTheShortWayRound) {
    view.mapMode.setZRotation(170, view.displaySize);
    // The short way from 170 to −170 is 20 degrees through 180. At 0.5 s per 180 degrees that
    // takes 0.5 × 20 / 180 ≈ 0.056 s.
    view.rotateZToDegree(-170);
    EXPECT_EQ(view.resumeCount, 1u);
    EXPECT_TRUE(view.mapMode.zRotating);
    EXPECT_NEAR(view.mapMode.zRotationEndTime - clock.now(), 0.5 * 20 / 180, 1e-6);
    for (int step = 0; step < 3; ++step) {
        bool rotating = false, done = false;
        view.whenZRotating(rotating, done);
        EXPECT_GE(std::fabs(view.zRotation()), 169.99f) << step;  // through 180, not back
        // Three steps of 0.015 s reach 0.045 s, still before the end, so the angle stays at or
        // above 169.99 in magnitude.
        clock.advance(0.015);
    }
    // 0.045 + 0.02 = 0.065 s is past the 0.056 s end, so the rotation finishes exactly at −170.
    clock.advance(0.02);  // past the end time
    bool rotating = false, done = false;
    view.whenZRotating(rotating, done);
    EXPECT_TRUE(done);
    EXPECT_FALSE(rotating);
    EXPECT_FLOAT_EQ(view.zRotation(), -170);
    EXPECT_FALSE(view.mapMode.zRotating);
}

TEST_F(CameraTest, TwoFingerTurnsAndTiltRequests) {
    float reported = 0;
    view.addEventListener(GeoEventListener::eventListenerWithCallback(
                              [&](GeoEventSource*, const std::any& p) {
                                  reported = std::any_cast<float>(p);
                              }),
                          GeoMapView::kEventRotate);
    const float s = std::sin(10 * M_PI / 180), c = std::cos(10 * M_PI / 180);
    // Turning the finger vector from (1, 0) by 10 degrees turns the map by 10 degrees and reports
    // the angle in radians to kEventRotate listeners.
    view.rotateZFromOld({1, 0}, {c, s});
    EXPECT_NEAR(view.zRotation(), 10, 1e-3);
    EXPECT_NEAR(reported, 10 * M_PI / 180, 1e-5);
    // A 90-degree jump is refused and logged. The zero-vector call after it adds no log line,
    // because the history holds the rotateX warning first and the asin warning right behind it.
    view.rotateZFromOld({1, 0}, {0, 1});  // 90 degrees at once is implausible
    EXPECT_NEAR(view.zRotation(), 10, 1e-3);
    view.rotateZFromOld({0, 0}, {0, 1});

    // 10 is outside the range 0 to −45, so no tilt animation starts and a warning is logged.
    view.rotateXToDegree(10);
    EXPECT_FALSE(view.mapMode.xRotating);
    const auto h = GeoLogger::history();
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.front(), "WARN: MapView rotateXToDegree:10.000000 not in range 0 to -45.000000");
    EXPECT_EQ(h[1], "WARN: MapView rotateZ asin abnormal:90.000000");
}

}  // namespace
