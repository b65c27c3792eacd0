// The view that borrows the shared map when its screen appears.
#include <gtest/gtest.h>

#include "mapscreen/screens/map_current_city_tip_view.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

TEST(MapContainerView, TakesTheMapOnceAndRedrawsInTheCompassState) {
    struct Case {
        const char* name;
        // When true, the container appears once before the taps, so it already holds the map.
        bool alreadyHeld;
        int gpsTaps;  // 1 follow, 2 compass
        int state;
        int redraws;
    } cases[] = {
        {"taken from elsewhere in follow: common, drawn once", false, 1, 0, 1},
        {"taken from elsewhere in compass: common, drawn once", false, 2, 0, 1},
        {"still held in follow: mode kept, not drawn", true, 1, 1, 0},
        {"still held in compass: mode kept, drawn at once", true, 2, 2, 1},
    };
    for (const auto& c : cases) {
        MapScreenWorld w;
        w.fix(113.3, 23.1);
        auto container = std::make_shared<MapCurrentCityTipView>(kit::Rect{0, 0, 320, 460});
        EXPECT_EQ(kit::Color::whiteColor(), container->backgroundColor) << c.name;
        // With alreadyHeld set, this first appearance takes the map before the GPS taps change its
        // mode.
        if (c.alreadyHeld) container->viewWillAppear();
        for (int i = 0; i < c.gpsTaps; ++i) w.map->gpsButtonClicked();
        // The 2.5 s lets the mode change finish before the counts are taken.
        w.driver.advance(2.5);
        ASSERT_EQ(c.gpsTaps, w.map->locationState()) << c.name;
        // Only refreshes after this point count toward the container's redraws.
        const int before = w.engine->refreshes;
        container->viewWillAppear();
        // In every case the map ends up inside the container.
        EXPECT_EQ(container.get(), w.map->superview()) << c.name;
        EXPECT_EQ(c.state, w.map->locationState()) << c.name;
        // Leaving the compass state redraws for the rotation too; count only the container's own.
        const int redraws = w.engine->refreshes - before - (c.gpsTaps == 2 && !c.alreadyHeld ? 1 : 0);
        EXPECT_EQ(c.redraws, redraws) << c.name;
    }
}

}  // namespace
