// The shared map view with the real map: adapter handed to the engine, events, teardown.
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_views.h"

#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "kit/ui/base/application.h"
#include "tests/support/gl_required.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

// Builds the whole context with the real map. It checks the map frame, that the tile engine is
// shared with the map engine, the geo engine's event handler and where its tile view hangs. It
// then enters the common state and lets the context go while the map view is still held.
TEST(MapView, MadeWithTheMapItDrivesTheEngineAndReturnsToItsCommonState) {
    auto* display = kit::GLDisplay::shared();
    // Without a GL display offering framebuffer objects, the test goes no further.
    if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
    testing_support::TempDir docs;
    // Documents go to a temporary directory and resources come from the source tree. Paths::reset
    // at the end keeps these paths from reaching later tests.
    kit::Paths::setDocuments(docs.path());
    kit::Paths::setResources(testing_support::sourceResources());
    // Virtual time: clock.advance moves time forward without waiting.
    kit::VirtualClock clock;
    // Something else keeps the map view: the render threads still stop with the context.
    std::shared_ptr<MapView> kept;
    {
        KovraMapInit::Options o;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts({});
        KovraMapInit context(o);
        ASSERT_TRUE(context.mapView());
        const auto& map = *context.mapView();
        // The map frame is 20 taller than the context's screen height.
        EXPECT_EQ(map.frame(), (kit::Rect{0, 0, context.screenWidth(), context.screenHeight() + 20}));
        ASSERT_TRUE(map.tileEngine());
        EXPECT_EQ(context.mapEngine()->tileEngine, map.tileEngine());
        ASSERT_TRUE(map.geoTileEngine());
        EXPECT_EQ(map.geoTileEngine()->mapEventHandler(), context.mapView());
        auto view = map.geoTileEngine()->tileMapView();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isDescendantOf(map.mapViews().get()));
        context.mapView()->enterCommonStateIfNot();
        EXPECT_EQ(map.locationState(), MapView::kCommon);
        context.mapView()->refreshMap();
        clock.advance(0.5);
        // Holds the map view beyond the context's scope.
        kept = context.mapView();
    }
    // Once the context is gone, shared() is null even though the map view is still held. The map
    // view is released only afterwards.
    EXPECT_EQ(KovraMapInit::shared(), nullptr);
    kept.reset();
    kit::Paths::reset();
}

}  // namespace

namespace {

// The map view over the GL adapter: a long press inside the margin box drops its pin view at the
// adapter's own projection of the point, and the capture is the map's picture at display size.
TEST(MapView, LongPressPinAndCaptureOverTheGlAdapter) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    kit::Paths::setResources(testing_support::sourceResources());
    kit::VirtualClock clock;
    {
        KovraMapInit::Options o;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts({});
        KovraMapInit context(o);
        ASSERT_TRUE(context.mapView());
        auto& map = *context.mapView();
        TileEngineGeoImp* geo = map.geoTileEngine();
        ASSERT_TRUE(geo);
        // Puts the map at a known place and zoom, so the press point and its projection are fixed.
        geo->moveMapToLocation({113.3f, 23.2f}, 16);
        const MapPoint pressed = geo->getLatlonFromFramePoint({160, 240});
        map.handleLongPressed(pressed);
        // One virtual second lets the pin drop.
        clock.advance(1.0);
        ASSERT_TRUE(map.poiPin());
        const auto& views = map.getMapPinOverlay()->pinImageViewArray();
        ASSERT_EQ(1u, views.size());
        const MapPoint screen = geo->getFramePointFromLatlon(pressed);
        const float height = views[0]->image ? views[0]->image->size().height : 0;
        EXPECT_NEAR(screen.x, views[0]->center().x, 0.5);
        // The view's bottom rests on the point, then moves 5 down. For example, a 30-high image at
        // point y 240 has its centre at 240 − 15 + 5 = 230.
        EXPECT_NEAR(screen.y - height / 2 + 5, views[0]->center().y, 0.5) << "bottom on the point, 5 down";
        EXPECT_TRUE(map.locationPinInfoViewShowing);
        // The capture is checked only when one is produced. Its pixel width (size × scale) must
        // match the map width times the display factor, within 1.
        if (auto captured = map.getCaptureMapViewImage()) {
            EXPECT_NEAR(map.bounds().size.width * geo->displaySizeToFrameSizeFactor(),
                        captured->size().width * captured->scale(), 1);
        }
        // Removing the bubble and pin leaves the overlay with no pin views.
        map.removeLocationPinInfoViewAndMapPoiPin();
        EXPECT_TRUE(map.getMapPinOverlay()->pinImageViewArray().empty());
    }
    kit::Paths::reset();
}

}  // namespace
