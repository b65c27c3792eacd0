// Results on the map: pins north to south, the first index, empty lists, swipes and taps,
// raw-data cut-outs, the map state snapshot.
#include <gtest/gtest.h>

#include "context/skin_config_manage.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/mapview/map_state_snapshot.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Builds a result place at a longitude and latitude. The uuid defaults to "id".
std::shared_ptr<Poi> place(const std::string& name, double lon, double lat, const std::string& uuid = "id") {
    auto poi = std::make_shared<Poi>();
    poi->name = name;
    poi->location = {static_cast<float>(lon), static_cast<float>(lat)};
    poi->uuid = uuid;
    return poi;
}

class ResultsTest : public ::testing::Test {
protected:
    // The screens are built, and the three settings are set to "NO" before the root is shown.
    void SetUp() override {
        MapScreenWorld::Setup s;
        s.withScreens = true;
        s.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showResultMapPrompt", "NO"}};
        world = std::make_unique<MapScreenWorld>(s);
        world->showRoot();
    }
    // Pushes the result screen without animation and settles for one second so its pins and map
    // move take effect.
    std::shared_ptr<PoiResultOnMapController> open(std::vector<std::shared_ptr<Poi>> pois, int first) {
        auto screen = PoiResultOnMapController::initWithResultArray(std::move(pois), 0, true, first, nullptr, false);
        world->navigation()->pushViewController(screen, false);
        world->driver.settle(1);
        return screen;
    }
    std::unique_ptr<MapScreenWorld> world;
};

// Pins are ordered by falling latitude: b (23.12) comes first, then a and c, both at 23.10, in
// list order, giving tags 1, 0, 2. A first index of 7 or −3 falls back to 0. The map centres on
// the current place's latitude. Popping to the root removes the pins.
TEST_F(ResultsTest, PinsNorthToSouthStableAndFirstIndexClamped) {
    struct Case {
        int first;
        int current;
    } cases[] = {{1, 1}, {7, 0}, {-3, 0}};
    for (const auto& c : cases) {
        auto screen = open({place("a", 113.30, 23.10), place("b", 113.31, 23.12), place("c", 113.32, 23.10)}, c.first);
        const auto& pins = screen->resultOnMapView()->mapPins().pins;
        ASSERT_EQ(3u, pins.size());
        EXPECT_EQ((std::vector<int>{1, 0, 2}), (std::vector<int>{pins[0]->tag, pins[1]->tag, pins[2]->tag}))
            << "north first; equal latitudes keep list order";
        EXPECT_EQ(c.current, screen->resultOnMapView()->curIndex()) << c.first;
        EXPECT_NEAR(23.10 + (c.current == 1 ? 0.02 : 0), world->engine->center.y, 1e-4);
        world->navigation()->popToRootViewController(false);
        world->driver.settle(1);
        EXPECT_TRUE(world->map->getMapPinOverlay()->mapPins().pins.empty()) << "pins leave with the screen";
    }
}

// An empty list neither moves nor pans the map and places no pins.
TEST_F(ResultsTest, NoResultsMoveNothing) {
    const size_t moves = world->engine->moves.size() + world->engine->pans.size();
    auto screen = open({}, 0);
    EXPECT_EQ(moves, world->engine->moves.size() + world->engine->pans.size());
    EXPECT_TRUE(screen->resultOnMapView()->mapPins().pins.empty());
}

TEST_F(ResultsTest, SwipePansAndTapTurnsTheStrip) {
    auto screen = open({place("a", 113.30, 23.10), place("b", 113.31, 23.12), place("c", 113.32, 23.11)}, 0);
    auto strip = screen->pinInfosScrollView();
    ASSERT_TRUE(strip);
    // An offset of two screen widths is page 2. Ending the deceleration pans to the third place's
    // longitude, 113.32.
    strip->setContentOffset({2 * world->context->screenWidth(), 0});
    screen->scrollViewDidEndDecelerating(*strip);
    EXPECT_EQ(2, screen->currentPageIndex);
    ASSERT_FALSE(world->engine->pans.empty());
    EXPECT_NEAR(113.32, world->engine->pans.back().to.x, 1e-4);
    world->driver.advance(2.5);
    // After the pan, only the current pin (tag 2) uses the "placePoiImage" picture; the others use
    // "poiImage".
    for (const auto& pin : screen->resultOnMapView()->mapPins().pins)
        EXPECT_EQ(world->context->skin()->getImage(pin->tag == 2 ? "placePoiImage" : "poiImage"), pin->image);
    const size_t pans = world->engine->pans.size();
    // Tapping pin 0 leaves the map still and scrolls the strip back to offset 0, while
    // currentPageIndex stays 2.
    screen->resultOnMapView()->handlePinTouchedOfIndex(0);
    EXPECT_EQ(pans, world->engine->pans.size()) << "a pin tap does not move the map";
    EXPECT_EQ(0, strip->contentOffset().x);
    EXPECT_EQ(2, screen->currentPageIndex);
}

// Range {1, 3} of the ten bytes cuts out a, b and c, whose base64 is "YWJj". Range {8, 4} would
// reach byte 12 of 10 and {20, 1} starts past the end; both leave the data empty.
TEST_F(ResultsTest, RawDataCutOutOnlyInsideTheData) {
    struct Case {
        DataRange range;
        bool filled;
    } cases[] = {{{1, 3}, true}, {{8, 4}, false}, {{20, 1}, false}};
    for (const auto& c : cases) {
        auto poi = place("a", 113.30, 23.10);
        // Index 0 selects the only raw data array set below.
        poi->dataIndex = 0;
        poi->dataRange = c.range;
        auto screen = open({poi}, 0);
        screen->poiRawDataArray = {{'x', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}};
        screen->pushDetailViewWithIndex(0);
        EXPECT_EQ(c.filled, poi->base64Data().has_value()) << c.range.location;
        if (c.filled) {
            EXPECT_EQ("YWJj", *poi->base64Data());
        }
        world->navigation()->popToRootViewController(false);
        world->driver.settle(1);
    }
}

// The snapshot is taken at centre (113.3, 23.1), zoom 15 and scale y 300. Restoring moves the
// centre back only at level 15; levels 9 and 19 leave it alone. The scale bar's y returns to 300
// in every case.
TEST(MapStateSnapshot, RoundTripAndRefusedLevels) {
    MapScreenWorld w;
    w.engine->center = {113.3f, 23.1f};
    w.engine->zoom = 15;
    w.engine->scaleTopLeft = {10, 300};
    auto snapshot = MapStateSnapshot::getCurrentMapStateSnapshot();
    struct Case {
        int level;
        bool moves;
    } cases[] = {{15, true}, {9, false}, {19, false}};
    for (const auto& c : cases) {
        // The centre and scale bar are reset before each restore, so its effect can be seen.
        w.engine->center = {116.4f, 39.9f};
        w.engine->scaleTopLeft = {0, 0};
        snapshot->zoomLevel = c.level;
        MapStateSnapshot::restoreMapToMapStateSnapshot(*snapshot);
        EXPECT_EQ(c.moves, w.engine->center.x == 113.3f) << c.level;
        EXPECT_EQ(300, w.engine->scaleTopLeft.y) << "the scale bar always comes back";
    }
}

}  // namespace
