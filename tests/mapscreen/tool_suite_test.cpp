// The tool-suite panel: a clear modal mask under the tool-suite button, closed by a tap beside
// it; its segments keep no selection, so a tool is chosen again by the same tap, and the
// distance tool never stacks a second measuring screen.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>

#include "engine/map_engine.h"
#include "kit/ui/controls/button.h"
#include "mapdata/downloads/subway_map_downloader.h"
#include "context/server_url_list.h"
#include "tests/support/protocol_server.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/distance_measuring_controller.h"
#include "mapscreen/screens/magnetic_needle_controller.h"
#include "tests/support/map_screen_world.h"
#include "ui/buttons/custom_segmented_control.h"

namespace {

using testing_support::MapScreenWorld;

// Each test gets its own world with screens, both setup flags set to "NO" and the file host
// setting pointed at the protocol server's refused host.
class ToolSuiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        MapScreenWorld::Setup s;
        s.withScreens = true;
        s.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"},
                      {ServerUrlList::kFileHost.key, testing_support::ProtocolServer::refusedHost()}};
        world = std::make_unique<MapScreenWorld>(s);
        world->showRoot();
    }
    // Taps the tool-suite button and lets 0.5 s pass, then returns the first segmented control the
    // driver finds; that may be null, so callers assert on it.
    CustomSegmentedControl* openPanel() {
        EXPECT_TRUE(world->driver.tap(*world->map->toolSuitButton()));
        world->driver.advance(0.5);
        EXPECT_TRUE(world->map->toolSuitView()->isShowing());
        return world->driver.find<CustomSegmentedControl>();
    }
    // Class name of the navigation stack's top screen, used to tell which tool opened.
    std::string top() const { return world->navigation()->topViewController()->className(); }
    std::unique_ptr<MapScreenWorld> world;
};

TEST_F(ToolSuiteTest, PanelUnderTheButtonClosedByATapBesideIt) {
    auto* segments = openPanel();
    ASSERT_TRUE(segments);
    EXPECT_TRUE(segments->hasNoSelectedStates());
    // The panel's top edge must sit exactly on the button's bottom edge.
    const kit::Rect panel = world->map->toolSuitView()->contentView()->frame();
    EXPECT_EQ(world->map->toolSuitButton()->frame().maxY(), panel.origin.y);
    // x 160 and 60 points below the panel lie outside it, so the tap lands on the clear mask; the
    // panel must close and the map stay on top.
    world->driver.tap(kit::Point{160, panel.maxY() + 60});
    world->driver.advance(0.5);
    EXPECT_FALSE(world->map->toolSuitView()->isShowing()) << "the clear dimming layer still takes the tap";
    EXPECT_EQ("MapViewController", top());
    // Opening and closing the panel is expected to record exactly one "EBI" and nothing else.
    EXPECT_EQ((std::vector<std::string>{"EBI"}), world->services->records);
}

TEST_F(ToolSuiteTest, TheSameSegmentChoosesItsToolAgain) {
    // Two rounds on segment 3: because the control keeps no selected state, the second tap on the
    // same segment must still open the tool.
    for (int round = 0; round < 2; ++round) {
        auto* segments = openPanel();
        ASSERT_TRUE(segments);
        ASSERT_TRUE(world->driver.tap(*segments->buttonArray()[3]));
        world->driver.settle(1);
        EXPECT_FALSE(world->map->toolSuitView()->isShowing());
        EXPECT_EQ("MagneticNeedleController", top()) << round;
        // Popping between rounds puts the map back on top so the next round can open the panel
        // again.
        world->navigation()->popViewController(false);
        world->driver.settle(1);
    }
}

TEST_F(ToolSuiteTest, SubwayMapOfTheCentreCityOrTheListOfSubwayCities) {
    // The centre city's package is on the device, so the map shows without a download.
    MapEngine* engine = world->context->mapEngine().get();
    // The folder comes from the city id under the map centre; writing version.txt and index.html
    // there makes the package present before the tap.
    auto folder = SubwayMapDownloader::getSubwayMapDirPathByCityId(engine->getCityIdFromLonLat(engine->getCenterLatlon()));
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    std::ofstream(*folder + "/version.txt") << "1";
    std::ofstream(*folder + "/index.html") << "<html></html>";
    auto* segments = openPanel();
    ASSERT_TRUE(world->driver.tap(*segments->buttonArray()[0]));
    world->driver.settle(1);
    EXPECT_EQ("SubwayMapViewController", top());
    world->navigation()->popViewController(false);
    world->driver.settle(1);
    // With the centre outside every city, the same segment is expected to open the city list
    // instead.
    world->engine->center = {10.0f, 10.0f};  // outside every city
    segments = openPanel();
    ASSERT_TRUE(world->driver.tap(*segments->buttonArray()[0]));
    world->driver.settle(1);
    EXPECT_EQ("SubwayCityListViewController", top());
    EXPECT_TRUE(world->services->records.end() ==
                std::find(world->services->records.begin(), world->services->records.end(), "EBJ"))
        << "the subway tool records nothing of its own";
}

TEST_F(ToolSuiteTest, DistanceToolNeverStacksASecondMeasuringScreen) {
    auto* segments = openPanel();
    ASSERT_TRUE(world->driver.tap(*segments->buttonArray()[2]));
    world->driver.settle(1);
    ASSERT_EQ("DistanceMeasuringController", top());
    const size_t depth = world->navigation()->viewControllers().size();
    // Calling the action again with the measuring screen already on top must leave the stack depth
    // unchanged.
    world->map->segmentAction(*segments);  // the same choice once more, with the screen up
    world->driver.settle(1);
    EXPECT_EQ(depth, world->navigation()->viewControllers().size());
    const auto& records = world->services->records;
    // Both choices still record "EBK", so the count is exactly 2 even though only one screen was
    // pushed.
    EXPECT_EQ(2, std::count(records.begin(), records.end(), "EBK")) << "recorded and posted both times";
}

}  // namespace
