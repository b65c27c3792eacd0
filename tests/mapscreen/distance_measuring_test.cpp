// Distance measuring over the borrowed map: nodes, segments, path texts, undo, clear, return.
#include <gtest/gtest.h>

#include "context/skin_config_manage.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/distance_measuring_controller.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_tip_view.h"
#include "tests/support/map_screen_world.h"

namespace {

// A navigation-bar button with the tag the screen reads.
std::shared_ptr<kit::Button> barButton(int tag) {
    auto button = kit::Button::create();
    // The tag picks the action in rightButtonItemClicked: in these tests 0 removes the last node
    // and 1 clears the whole path.
    button->tag = tag;
    return button;
}

using testing_support::MapScreenWorld;

// Lengths up to and including 1000 m are written in metres with two decimals. Longer ones are
// written in kilometres with two decimals, so 1200 gives 1.20千米 and 1234.5 gives 1.23千米.
TEST(DistanceMeasuring, PathTexts) {
    struct Case {
        double metres;
        const char* text;
    } cases[] = {{0, "0.00米"}, {600, "600.00米"}, {1000, "1000.00米"}, {1200, "1.20千米"}, {1234.5, "1.23千米"}};
    // The streamed metres name the failing case.
    for (const auto& c : cases) EXPECT_EQ(c.text, DistanceMeasuringController::pathLengthText(c.metres)) << c.metres;
}

class DistanceMeasuringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test pushes the measuring screen onto the world's navigation, so the world must be
        // built with screens.
        setup.withScreens = true;
        world = std::make_unique<MapScreenWorld>(setup);
        world->showRoot();
        nav = world->navigation();
        screen = std::make_shared<DistanceMeasuringController>();
        // The push is not animated, and one settle lets the screen appear before any tap.
        nav->pushViewController(screen, false);
        world->driver.settle(1);
    }
    // A tap on the equator, metres east of a start point: along the equator the distance grows
    // linearly with longitude, and small coordinates keep float positions exact to the millimetre.
    void tapEast(double metresEast) {
        // Along the equator, one degree of longitude is 6378137 · π / 180 ≈ 111319.5 m. A tap 600
        // m east therefore lands at about 0.01 + 0.00539 = 0.01539.
        const double lon = 0.01 + metresEast / (6378137.0 * M_PI / 180);
        // The point is {longitude, latitude}. Latitude 0 keeps every tap on the equator.
        world->map->handleLocationTouched({static_cast<float>(lon), 0.0f});
    }
    std::string tipText() const {
        auto tip = world->context->mapTip();
        // No tip, a hidden tip or a tip without an attributed label all read as "", so "no bubble"
        // compares as empty.
        if (!tip || tip->hidden() || !tip->mapTipView()->attributedLabel()) return "";
        return tip->mapTipView()->attributedLabel()->attributedText().text();
    }
    MapScreenWorld::Setup setup;
    std::unique_ptr<MapScreenWorld> world;
    kit::NavigationController* nav = nullptr;
    std::shared_ptr<DistanceMeasuringController> screen;
};

TEST_F(DistanceMeasuringTest, ThreeTapsUndoAndClear) {
    // A single node is pinned but has no segment and no length.
    tapEast(0);
    EXPECT_EQ(1u, screen->mapPins().count());
    EXPECT_EQ("", tipText()) << "one node shows no bubble";
    tapEast(600);
    EXPECT_EQ("600.00米", tipText());
    // Each segment between consecutive nodes is its own engine line, named by lineName. The first
    // segment is lineName(1).
    EXPECT_EQ(1u, world->engine->lines.size());
    EXPECT_TRUE(world->engine->lines.count(screen->lineName(1)));
    tapEast(1200);
    // The tip shows the whole path, 600 + 600 = 1200 m, so it switches to kilometres.
    EXPECT_EQ("1.20千米", tipText());
    EXPECT_EQ(2u, world->engine->lines.size());
    EXPECT_EQ(3u, world->engine->overlays["PIN_OVERLAY"].size());

    // Undo drops the last node, its segment and its share of the length.
    screen->rightButtonItemClicked(barButton(0).get());  // undo
    EXPECT_EQ(2u, screen->mapPins().count());
    EXPECT_EQ(1u, world->engine->lines.size());
    EXPECT_EQ("600.00米", tipText());
    // The node that is now last shows the skin's fill-node image.
    EXPECT_EQ(world->context->skin()->getImage("trafficFillNodeImage"), screen->mapPins().getLastMapPin()->image);
    screen->rightButtonItemClicked(barButton(0).get());
    screen->rightButtonItemClicked(barButton(0).get());
    EXPECT_EQ(0u, screen->mapPins().count());
    EXPECT_EQ("", tipText());
    // A fourth undo on an empty path must change nothing.
    screen->rightButtonItemClicked(barButton(0).get());  // nothing left: nothing happens
    screen->rightButtonItemClicked(barButton(1).get());  // clear on an empty path
    EXPECT_EQ(0u, screen->locationArray().size());
    EXPECT_TRUE(world->engine->overlays["PIN_OVERLAY"].empty());
}

TEST_F(DistanceMeasuringTest, PathComesBackAfterAnotherScreenButNotAfterClear) {
    tapEast(0);
    tapEast(600);
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    world->driver.settle(1);
    // While another screen covers the measuring screen, its lines are off the map.
    EXPECT_TRUE(world->engine->lines.empty());
    nav->popViewController(false);
    world->driver.settle(1);
    EXPECT_EQ(2u, screen->mapPins().count());
    EXPECT_EQ(1u, world->engine->lines.size());
    EXPECT_EQ("600.00米", tipText());
    // A clear before leaving means nothing is restored when the screen comes back.
    screen->rightButtonItemClicked(barButton(1).get());
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    world->driver.settle(1);
    nav->popViewController(false);
    world->driver.settle(1);
    EXPECT_EQ(0u, screen->mapPins().count());
}

}  // namespace
