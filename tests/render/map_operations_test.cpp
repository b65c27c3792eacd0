// The map view's operations: zoom refusals and level 9, zoom animations ending with their
// event, centring (and a centre that cannot be projected), eased pans, stopping, the scope zoom,
// and listeners called in order.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <vector>

#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/view/geo_info_window.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_shape.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "tests/support/gl_required.h"

namespace {

// Drives a headless 320 by 480 map view on a virtual clock through its public operations and
// checks the results through recorded events, view state and read-back pixels. SetUp subscribes
// one recorder to a fixed list of event types, so each test can compare the exact sequence of
// event types it caused. centre() places the map at Beijing and then empties that record. frames()
// advances the clock by the requested time plus one refresh interval, so at least one more frame
// runs. The view is built with startThreads off and its animation is started before any test body
// runs.
const GeoPosition kBeijing(39.9, 116.4);

class MapOperationsTest : public ::testing::Test {
protected:
    // Skips or fails when there is no GL display with framebuffer objects, because the view must
    // have a drawing surface; the config is reset before the clock and the view are built, so each
    // test starts from the same settings.
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        resetGeoConfig();
        applyRuntimeConfig();
        clock = std::make_unique<kit::VirtualClock>();
        GeoMapView::Options options;
        options.startThreads = false;
        view = std::make_unique<GeoMapView>(kit::Rect(0, 0, 320, 480), options);
        ASSERT_TRUE(view->hasSurface());
        // Types 9 and 10 get no recorder, so events of those types never reach the record; the
        // listener-order test relies on 9 having no listener.
        for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13}) {
            view->addEventListener(
                GeoEventListener::eventListenerWithCallback(
                    [this, type](GeoEventSource* source, const std::any& param) {
                        EXPECT_EQ(view.get(), source);
                        events.push_back({type, param});
                    }),
                type);
        }
        view->startAnimation();
    }
    void TearDown() override {
        view.reset();
        // Work is discarded only when a clock was made, so a test skipped in SetUp before that
        // point leaves the run loop alone.
        if (clock) kit::RunLoop::main().discardAll();
        clock.reset();
        resetGeoConfig();
    }
    // The level is set first and the centring then uses the same level, so no zoom change takes
    // place; centring still emits an event, which is cleared here so tests see only what they
    // cause.
    void centre(float zoom) {
        view->zoomLevel = zoom;
        view->centerOnPosition(kBeijing, zoom, nullptr);
        events.clear();
    }
    // The extra refresh interval makes sure a frame due exactly at the end time also runs, so
    // frames(0) is a single frame.
    void frames(double seconds) { clock->advance(seconds + kit::DisplayLink::kRefreshInterval); }
    std::vector<int32_t> types() const {
        std::vector<int32_t> t;
        for (const auto& e : events) t.push_back(e.first);
        return t;
    }

    std::unique_ptr<kit::VirtualClock> clock;
    std::unique_ptr<GeoMapView> view;
    // Each event as its type and the listener's parameter; tests read the parameter back with
    // any_cast.
    std::vector<std::pair<int32_t, std::any>> events;
};

TEST_F(MapOperationsTest, ZoomLevelOutsideTheRangeIsRefusedByName) {
    centre(13);
    const GeoXYDouble before = *view->centerXY;
    // Each refused level, NaN included, must throw by name and leave both the level and the centre
    // unchanged; the cases show 5 and 18 as the bounds, since 4.99 and 18.01 are refused while 5
    // and 18 are accepted below.
    for (float level : {4.0f, 19.0f, 4.99f, 18.01f, NAN}) {
        try {
            view->setZoomLevel(level);
            ADD_FAILURE() << level << " was accepted";
        } catch (const GeoException& e) {
            EXPECT_EQ("ZoomLevelOutOfRange", e.name);
            EXPECT_EQ("Zoom level is out of range", e.reason);
        }
        EXPECT_EQ(13, view->zoomLevel);
        EXPECT_EQ(before, *view->centerXY);
    }
    // Level 9 is never shown: it becomes 10 from below and 8 from above.
    struct Case {
        float from, to, expected;
    } cases[] = {{8, 9.7f, 10}, {11, 9.7f, 8}, {13, 5, 5}, {13, 18, 18}, {13, 12.9f, 12}};
    for (const Case& c : cases) {
        centre(c.from);
        view->setZoomLevel(c.to);
        EXPECT_EQ(c.expected, view->zoomLevel) << c.from << "->" << c.to;
        // The tile z used for the centre must stay within half a level of the displayed level.
        const int32_t z = view->centerXYZ.z;
        EXPECT_LT(std::fabs(z - view->zoomLevel), 0.51f);
    }
    // With the centre removed the call only stores the level, yet 9 still becomes 8.
    view->centerXY.reset();
    view->setZoomLevel(9);  // without a centre the level is only stored
    EXPECT_EQ(8, view->zoomLevel);
}

TEST_F(MapOperationsTest, ZoomAnimationsEndWithTheirEvent) {
    struct Case {
        float from;
        bool in;
        float to;
        double seconds;
    } cases[] = {{17.5f, true, 18, 0.1}, {18, true, 18, 0}, {13, true, 14, 0.2},
                 {13, false, 12, 0.2},   {5, false, 5, 0},  {12.4f, false, 11, 0.28}};
    for (const Case& c : cases) {
        centre(c.from);
        // One frame and then a clear, so nothing left over from the centring enters the checked
        // sequence.
        frames(0);
        events.clear();
        if (c.in) {
            view->zoomIn();
        } else {
            view->zoomOut();
        }
        // The end time is compared against the virtual clock before any frame has run.
        EXPECT_NEAR(c.seconds, view->zoomingRecord.digitalZoomEndTime - clock->now(), 1e-6);
        // After the animation's length one more frame processes its end; exactly one type 3 event
        // must arrive, carrying the reached level as a float.
        frames(c.seconds);
        frames(0);
        EXPECT_EQ(c.to, view->zoomLevel) << c.from;
        ASSERT_EQ((std::vector<int32_t>{3}), types()) << c.from;
        EXPECT_EQ(c.to, std::any_cast<float>(events.back().second));
    }
    // A jump of zero length to the current level ends on the next frame; to another level it
    // is refused.
    centre(13);
    view->zoomTo(13, {160, 240}, 0, nullptr);
    frames(0);
    EXPECT_EQ((std::vector<int32_t>{3}), types());
    events.clear();
    view->zoomTo(15, {160, 240}, 0, nullptr);
    frames(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(13, view->zoomLevel);

    // Zooming in at a position keeps it where it is on screen.
    const GeoPosition corner = view->screenXYToPos({40, 60});
    view->zoomInAtPosition(corner);
    frames(0.3);
    frames(0);
    EXPECT_EQ(14, view->zoomLevel);
    const GeoXYFloat at = view->positionToScreenXY(corner);
    EXPECT_NEAR(40, at.x, 0.5);
    EXPECT_NEAR(60, at.y, 0.5);
}

TEST_F(MapOperationsTest, CentringReportsTheZoomAndAPoleClearsTheMap) {
    view->centerOnPosition(kBeijing, 12, nullptr);
    EXPECT_EQ((std::vector<int32_t>{3}), types());
    EXPECT_EQ(12, view->zoomLevel);
    const GeoPosition c = *view->getCenterPosition();
    EXPECT_NEAR(39.9, c.lat(), 1e-5);
    EXPECT_NEAR(116.4, c.lon(), 1e-5);

    // A pin overlay, a named shape and a visible info window are set up so the failed centring
    // below can be seen to clear them.
    auto overlay = GeoOverlay::initWithName("PIN_OVERLAY");
    view->addOverlay(overlay);
    overlay->addPin(std::make_shared<GeoPin>(kBeijing, std::make_shared<GeoIcon>(), std::nullopt,
                                             GeoRotationTilt::rotationTilt()));
    view->addShape(GeoPolyline::initWithPositions({kBeijing, GeoPosition(40, 116.5)}, "route",
                                                  view->displaySize));
    view->infoWindow->setVisible(true);
    try {
        // Latitude 90 has no Mercator y, so the projection throws by name and the view is left
        // without a centre.
        view->centerOnPosition(GeoPosition(90, 0), 12, nullptr);
        ADD_FAILURE() << "the pole was projected";
    } catch (const GeoException& e) {
        EXPECT_EQ("MERCATOR_Y_INFINITY", e.name);
    }
    EXPECT_FALSE(view->centerXY);
    EXPECT_EQ(overlay, view->getOverlayByName("PIN_OVERLAY")) << "named overlays stay";
    EXPECT_EQ(0, overlay->size());
    EXPECT_TRUE(view->shapes.empty());
    EXPECT_FALSE(view->infoWindow->visible());
    EXPECT_FALSE(view->infoWindow->associatedPin());
    view->centerOnPosition(kBeijing);
    EXPECT_TRUE(view->centerXY) << "the next centring brings the map back";
}

TEST_F(MapOperationsTest, PanEasesOntoItsTargetThenCallsBack) {
    centre(13);
    const GeoPosition target(39.95, 116.5);
    std::vector<std::string> order;
    // Registered after the fixture's recorder, for the move-end type, so its place can be compared
    // with the pan's own callback.
    view->addEventListener(GeoEventListener::eventListenerWithCallback(
                               [&](GeoEventSource*, const std::any&) { order.push_back("event"); }),
                           GeoMapView::kEventMoveEnd);
    // A 2 s pan whose callback receives the reached position; the order check below requires this
    // callback to run before the move-end listeners.
    view->panToPosition(target, 2.0,
                        GeoEventListener::eventListenerWithCallback(
                            [&](GeoEventSource*, const std::any& p) {
                                order.push_back("listener");
                                EXPECT_NEAR(116.5, std::any_cast<GeoPosition>(p).lon(), 1e-4);
                            }));
    EXPECT_TRUE(view->moving());
    // Halfway through the time the longitude must be past 116.45, more than half of the 0.1 degree
    // way, so the ease covers most of its distance early.
    frames(1.0);
    const GeoPosition half = *view->getCenterPosition();
    EXPECT_GT(half.lon(), 116.45) << "most of the way is done early";
    EXPECT_LT(half.lon(), 116.5);
    // 1.5 s more takes the clock past the 2 s end, so the pan has finished and both callbacks have
    // run.
    frames(1.5);
    const GeoPosition end = *view->getCenterPosition();
    EXPECT_NEAR(116.5, end.lon(), 1e-4);
    EXPECT_NEAR(39.95, end.lat(), 1e-4);
    EXPECT_EQ((std::vector<std::string>{"listener", "event"}), order);
    EXPECT_FALSE(view->moving());

    // A pan is stopped by the next frame with its move end, short of the target.
    order.clear();
    // This pan heads back west; it is stopped after 0.1 s, so the centre stays east of 116.41 and
    // three more seconds bring no second move end.
    view->panToPosition(kBeijing, 2.0, nullptr);
    frames(0.1);
    view->stopCurrentAction();
    frames(0);
    EXPECT_EQ((std::vector<std::string>{"event"}), order);
    EXPECT_GT(view->getCenterPosition()->lon(), 116.41);
    frames(3);
    EXPECT_EQ(1u, order.size());

    // No pan while a zoom animation runs; without time the move is done at once.
    order.clear();
    // While the zoom animation runs, a timed pan does not start; once it ends, a pan of zero time
    // centres at once and reports one move end.
    view->zoomIn();
    view->panToPosition(kBeijing, 2.0, nullptr);
    EXPECT_FALSE(view->moving());
    frames(0.3);
    view->panToPosition(kBeijing, 0, nullptr);
    EXPECT_NEAR(116.4, view->getCenterPosition()->lon(), 1e-4);
    EXPECT_EQ((std::vector<std::string>{"event"}), order);
}

TEST_F(MapOperationsTest, ScopeZoomFitsTheBoxIntoTheDisplay) {
    struct Case {
        GeoXYFloat offset, leftTop, rightBottom;
        int32_t zoom;
    } cases[] = {
        {{0, 0}, {116.39f, 39.91f}, {116.41f, 39.89f}, 13},  // about 1.7 km by 2.2 km
        {{100, 0}, {116.39f, 39.91f}, {116.41f, 39.89f}, 12},
        {{0, 0}, {116.0f, 40.2f}, {116.8f, 39.6f}, 8},
        {{0, 0}, {116.2f, 40.05f}, {116.6f, 39.75f}, 8},     // 9 becomes 8
        {{0, 0}, {70.0f, 55.0f}, {140.0f, 5.0f}, 5},          // the country: nothing fits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.zoom, view->getScopeZoomLevelWithOffset(c.offset, c.leftTop, c.rightBottom))
            << c.leftTop.x;
    }
    EXPECT_EQ(9, view->calcZoomWithOffset({0, 0}, {116.2f, 40.05f}, {116.6f, 39.75f}));
}

TEST_F(MapOperationsTest, OverlaysAndShapesAreFoundByUniqueNames) {
    auto pins = GeoOverlay::initWithName("PIN_OVERLAY");
    view->addOverlay(pins);
    // A null overlay is not added: after the refused duplicate only two overlays are counted.
    view->addOverlay(nullptr);
    view->addOverlay(GeoOverlay::initWithName("TIP_OVERLAY"));
    try {
        view->addOverlay(GeoOverlay::initWithName("PIN_OVERLAY"));
        ADD_FAILURE() << "a second PIN_OVERLAY was added";
    } catch (const GeoException& e) {
        EXPECT_EQ("DuplicateOverlayName", e.name);
    }
    ASSERT_EQ(2u, view->overlays.size());
    EXPECT_EQ(pins, view->getOverlayByName("PIN_OVERLAY"));
    // Lookup by name is case-sensitive.
    EXPECT_EQ(nullptr, view->getOverlayByName("pin_overlay"));

    const std::vector<GeoPosition> line{kBeijing, GeoPosition(40, 116.5)};
    auto route = GeoPolyline::initWithPositions(line, "route", view->displaySize);
    view->addShape(route);
    view->addShape(GeoPolyline::initWithPositions(line, "walk", view->displaySize));
    try {
        view->addShape(GeoPolyline::initWithPositions(line, "route", view->displaySize));
        ADD_FAILURE() << "a second route was added";
    } catch (const GeoException& e) {
        EXPECT_EQ("DuplicateShapeName", e.name);
        EXPECT_EQ("Duplicate shape name", e.reason);
    }
    EXPECT_EQ(route, view->getShapeByName("route"));
    // Removing returns the removed shape, and nullptr once the name is gone.
    EXPECT_EQ(route, view->removeShapeByName("route"));
    EXPECT_EQ(nullptr, view->removeShapeByName("route"));
    EXPECT_EQ(1u, view->shapes.size());
    view->removeShapes();
    EXPECT_TRUE(view->shapes.empty());

    auto pin = std::make_shared<GeoPin>(kBeijing, std::make_shared<GeoIcon>(), std::nullopt,
                                        GeoRotationTilt::rotationTilt());
    pins->addPin(pin);
    // Hiding and showing the overlays reaches each pin's own visibility.
    view->hideOverlays();
    EXPECT_FALSE(pin->visible());
    view->showOverlays();
    EXPECT_TRUE(pin->visible());
}

TEST_F(MapOperationsTest, ClearingTheMemoryCacheDropsTheTileRecords) {
    centre(13);
    // A 512 by 512 buffer of 16-bit pixels becomes a texture and is registered as the tile at the
    // centre's xyz; the record is added while holding the view's drawingLock.
    std::vector<uint16_t> px(512 * 512, 0xF800);
    const GLuint tex = GeoTileThreadPool::getTileTexRefWithBuf(px.data(), 512);
    GeoTile tile = view->mapLayers.front()->createTile();
    tile.xyz() = view->centerXYZ;
    {
        std::lock_guard<std::recursive_mutex> lock(view->drawingLock);
        view->tileThreadPool->addTileInfo({}, tex, tile, {});
    }
    frames(0);
    // The next frame must draw that tile at the view's middle, and exactly one tile record exists.
    EXPECT_EQ(0xFFFF0000u, view->pixelAt(160, 240));
    EXPECT_EQ(1, view->tileInfos->count());
    // Clearing the memory cache removes the record and leaves the view paused; after refreshMap
    // the next frame shows the background colour at the same pixel.
    view->clearTileImageCache();
    EXPECT_EQ(0, view->tileInfos->count());
    EXPECT_TRUE(view->isPaused());
    view->refreshMap();
    frames(0);
    EXPECT_EQ(0xFFF4F3EFu, view->pixelAt(160, 240)) << "the background until tiles come again";
}

TEST_F(MapOperationsTest, ListenersRunInTheOrderTheyWereAdded) {
    centre(13);
    std::vector<int> calls;
    // Three zoom-end listeners added in the order 0, 1, 2, after the fixture's recorder.
    for (int i = 0; i < 3; ++i) {
        view->addEventListener(GeoEventListener::eventListenerWithCallback(
                                   [&calls, i](GeoEventSource*, const std::any&) { calls.push_back(i); }),
                               GeoMapView::kEventZoomEnd);
    }
    // Centring at the current level still fires the zoom end once, and the listeners run in the
    // order they were added.
    view->centerOnPosition(kBeijing);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), calls);
    view->executeEventListeners(9, std::any());  // a type without listeners
    // Only the single centring event reached the fixture; the call for type 9 recorded nothing.
    EXPECT_EQ((std::vector<int32_t>{3}), types());
}

}  // namespace
