// The shared map view with the real map: adapter handed to the engine, events, teardown.
#include "mapscreen/map_view.h"
#include "mapscreen/map_views.h"

#include <gtest/gtest.h>

#include "app/kovra_map_init.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/runloop/clock.h"
#include "kit/ui/application.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(MapView, MadeWithTheMapItDrivesTheEngineAndReturnsToItsCommonState) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    kit::Paths::setResources(KOVRA_SOURCE_RESOURCES);
    kit::VirtualClock clock;
    // Something else keeps the map view: the render threads still stop with the context.
    std::shared_ptr<MapView> kept;
    {
        KovraMapInit::Options o;
        o.withScreens = false;
        KovraMapInit context(o);
        ASSERT_TRUE(context.mapView());
        const auto& map = *context.mapView();
        EXPECT_EQ(map.frame(), (kit::Rect{0, 0, context.screenWidth(), context.screenHeight() + 20}));
        ASSERT_TRUE(map.tileEngine());
        EXPECT_EQ(context.mapEngine()->tileEngine, map.tileEngine());
        ASSERT_TRUE(map.geoTileEngine());
        EXPECT_EQ(map.geoTileEngine()->mapEventHandler(), context.mapView());
        if (auto view = map.geoTileEngine()->tileMapView()) {
            EXPECT_TRUE(view->isDescendantOf(map.mapViews().get()));
        }
        context.mapView()->enterCommonStateIfNot();
        EXPECT_EQ(map.locationState(), MapView::kCommon);
        context.mapView()->refreshMap();
        clock.advance(0.5);
        kept = context.mapView();
    }
    EXPECT_EQ(KovraMapInit::shared(), nullptr);
    kept.reset();
    kit::Paths::reset();
}

}  // namespace
