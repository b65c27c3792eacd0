// The subway map screen with its page drawn and run by the web engine on a virtual display: the
// package's script draws the lines, the screen's probe reaches the page's script, and a tap on a
// station calls the screen through its bridge address.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>

#include "context/server_url_list.h"
#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/loading_controller.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "tests/support/source_paths.h"
#include "tests/support/virtual_display.h"
#include "transit/screens/subway/subway_screens.h"

namespace fs = std::filesystem;

namespace {

using testing_support::MapScreenWorld;
using testing_support::ProtocolServer;

constexpr int kBeijing = 1;
// Real seconds; only reached when something is broken. Generous: with forty copies of the program
// at once on a busy machine, the engine's processes took over a minute to start and draw the page.
constexpr double kWait = 180;

// A red line across, a blue line down, and a station box that calls the screen when tapped.
constexpr const char* kIndex =
    "<html><head><script src='js/map.js'></script></head><body style='margin:0;background:#ffffff'>"
    "<canvas id='lines' width='320' height='300' style='position:absolute;left:0;top:0'></canvas>"
    "<div id='station' style='position:absolute;left:200px;top:150px;width:60px;height:60px'"
    " onclick=\"location.href = 'js-frame:show_poi:1:' + encodeURIComponent(JSON.stringify(['bj-wfj']))\"></div>"
    "<script>drawLines();</script></body></html>";
constexpr const char* kScript =
    "var probed = false;\n"
    "function is_ios() { probed = true; return true; }\n"
    "function drawLines() {\n"
    "  var g = document.getElementById('lines').getContext('2d');\n"
    "  g.lineWidth = 10;\n"
    "  g.strokeStyle = '#ff0000'; g.beginPath(); g.moveTo(0, 50); g.lineTo(320, 50); g.stroke();\n"
    "  g.strokeStyle = '#0000ff'; g.beginPath(); g.moveTo(120, 0); g.lineTo(120, 300); g.stroke();\n"
    "}\n";

class SubwayPageTest : public ::testing::Test {
protected:
    SubwayPageTest() : world(setup(files)) {
        nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        world.driver.setRoot(nav);
        world.driver.settle(1);
        files.script(ServerUrlList::kFileDownloadPath, ProtocolServer::Answer::status(500));
        files.script("/ruvarovir/local", ProtocolServer::Answer::hold());
    }
    static MapScreenWorld::Setup setup(const ProtocolServer& files) {
        std::string error;
        EXPECT_TRUE(testing_support::useVirtualDisplay(&error)) << error;
        MapScreenWorld::Setup s;
        s.profile.screenSize = {320, 568};
        s.settings[ServerUrlList::kFileHost.key] = files.host();
        s.settings[ServerUrlList::kSearchHost.key] = files.host();
        return s;
    }
    void installPackage() {
        const fs::path city = kit::Paths::documents() / "subwayMap" / "sw_beijing";
        fs::create_directories(city / "js");
        std::ofstream(city / "version.txt") << "1";
        std::ofstream(city / "index.html") << kIndex;
        std::ofstream(city / "js" / "map.js") << kScript;
    }
    bool waitFor(const std::function<bool()>& condition) { return kit::RunLoop::main().runUntil(condition, kWait); }
    // A point of the page in window coordinates.
    kit::Point onPage(const SubwayMapViewController& screen, kit::Point p) const {
        return screen.webView->convertPointTo(p, nullptr);
    }

    ProtocolServer files;
    MapScreenWorld world;
    std::shared_ptr<kit::NavigationController> nav;
};

bool near(kit::Color c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.15f && std::abs(c.g - g) < 0.15f && std::abs(c.b - b) < 0.15f;
}

TEST_F(SubwayPageTest, ThePageDrawsTheLinesAndATappedStationOpensThePlace) {
    installPackage();
    auto screen = SubwayMapViewController::initWithCityId(kBeijing);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(screen->webView->drawsPages());
    // The page loaded and its script drew: the picture shows both lines. The script draws before
    // the load ends, and the screen probes the page and starts showing it only then.
    ASSERT_TRUE(waitFor([&] {
        auto p = screen->webView->pagePicture();
        return !screen->webView->isLoading() && p && near(p->colorAt(20, 100), 1, 0, 0) &&
               near(p->colorAt(240, 400), 0, 0, 1);
    }));
    // The screen's probe ran the page's own function. The page answers scripts in its own time:
    // asked until it says so (a busy machine may let one question go unanswered).
    std::string probed;
    EXPECT_TRUE(waitFor([&] { return (probed = screen->webView->evaluateScript("String(probed)")) == "true"; }))
        << "the page says \"" << probed << "\"";
    world.driver.advance(SubwayMapViewController::kShowDelay + 0.1);
    ASSERT_FALSE(screen->webView->hidden);
    // In the window: the lines where the page put them, white between.
    fs::create_directories(testing_support::screenshotDir());
    ASSERT_TRUE(world.driver.screenshot(testing_support::screenshotDir() + "/subway_page.png"));
    EXPECT_TRUE(near(world.driver.pixel(onPage(*screen, {10, 50})), 1, 0, 0));
    EXPECT_TRUE(near(world.driver.pixel(onPage(*screen, {120, 250})), 0, 0, 1));
    EXPECT_TRUE(near(world.driver.pixel(onPage(*screen, {60, 120})), 1, 1, 1));

    world.services->records.clear();
    ASSERT_TRUE(world.driver.tap(onPage(*screen, {230, 180})));
    ASSERT_TRUE(waitFor([&] { return nav->topViewController()->className() == "LoadingController"; }));
    world.driver.settle(0.5);
    auto loading = std::dynamic_pointer_cast<LoadingController>(nav->topViewController());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->poi->uuid, "bj-wfj");
    EXPECT_EQ(loading->poi->cityId, kBeijing);
    EXPECT_TRUE(screen->popToRootViewFromSubwayMapView);
    EXPECT_EQ(world.services->records.front(), "SSA");
    // The bridge address was answered by the screen and never loaded.
    EXPECT_EQ(screen->webView->historyUrls().size(), 1u);
}

}  // namespace
