// Two journeys from the route search screen, on the virtual clock against loopback search,
// file and package servers on a 320x568 phone with a fix in the sample city: setting a bus
// alarm by its stop and switching it off, and the first visit to a city's subway map.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "context/location_manager.h"
#include "kit/base/paths.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/switch_control.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "context/server_url_list.h"
#include "search/screens/loading_controller.h"
#include "tests/search/detail/detail_world.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "tests/support/subway_package_server.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "transit/screens/buslines/busline_input_controller.h"
#include "transit/screens/buslines/busline_result_controller.h"
#include "transit/screens/subway/subway_screens.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "ui/buttons/buttons_view.h"
#include "ui/labels/label_img_view.h"
#include "context/context.h"
#include "tests/support/source_paths.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// A limit for runUntil; a passing run meets its conditions long before it.
constexpr double kWait = 10;  // real seconds; only reached when something is broken

// Creates the screenshot folder on each call, so the returned path can be written at once.
std::string shot(const char* name) {
    fs::create_directories(testing_support::screenshotDir());
    return std::string(testing_support::screenshotDir()) + "/" + name;
}

class Journeys : public ::testing::Test {
protected:
    // The member order matters: server is declared before world, so it is already listening when
    // setup reads its host. Search requests answer 404 unless a script picked by requestKind
    // matches, such as the "#bus" and "#retrieve" scripts the tests add. Suggestions fail with
    // 503. After the first fix settles, the service records are cleared so codes() sees only what
    // the journey itself logs.
    Journeys() : world(setup(server)) {
        server.script(detail_testing::kSearchPath, Answer::status(404));
        server.scriptBy(detail_testing::kSearchPath, detail_testing::requestKind);
        server.script("/suggest_lexicon", Answer::status(503));
        world.showRoot();
        world.fix(113.32, 23.12);
        world.driver.settle(1);
        world.services->records.clear();
    }
    static testing_support::MapScreenSetup setup(const ProtocolServer& server) {
        testing_support::MapScreenSetup s;
        s.profile.screenSize = {320, 568};
        s.withScreens = true;
        // Every host the app contacts points at the loopback server, so no request leaves the
        // machine.
        for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost, ServerUrlList::kUserHost,
                                 ServerUrlList::kNoticeHost, ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
            s.settings[kind.key] = server.host();
        // Both set to "NO" so the first-run and update screens do not open over the map.
        s.settings["firstSetup"] = "NO";
        s.settings["updateSetup"] = "NO";
        return s;
    }
    kit::NavigationController& nav() { return *world.navigation(); }
    testing_support::UiDriver& ui() { return world.driver; }
    // Runs the main loop until the condition holds or kWait real seconds pass, then always settles
    // for a further second, so the screen is steady even when the wait failed.
    bool waitFor(const std::function<bool()>& condition) {
        const bool met = kit::RunLoop::main().runUntil(condition, kWait);
        ui().settle(1);
        return met;
    }
    std::shared_ptr<TrafficSearchController> openRouteSearch() {
        // Opens the route search from the map's navigation bar. The result is null when another
        // screen ended up on top, and callers assert on that.
        EXPECT_TRUE(ui().tap(*world.context->navigationBarView()->trafficButton()));
        ui().settle(1);
        return std::dynamic_pointer_cast<TrafficSearchController>(nav().topViewController());
    }
    // A button of the route search screen's bottom bar, checked by its title.
    bool tapBottomBar(TrafficSearchController& search, size_t index, const std::string& title) {
        // Only a bar inside the route search's own view counts, since other screens may hold one
        // too.
        auto* bar = ui().find<ButtonsView>([&](const ButtonsView& b) { return b.isDescendantOf(search.view().get()); });
        if (!bar || index >= bar->labelImgViews().size()) return false;
        const auto& item = bar->labelImgViews()[index];
        // The title is only checked to be somewhere on screen, not on this particular item.
        EXPECT_TRUE(ui().findText(title));
        return ui().tap(*item);
    }
    // Whether some pixel of the last screenshot inside the rectangle is near the colour.
    // Whether some pixel of the last screenshot inside the rectangle is orange, also under the
    // dimming of an alert.
    bool anyOrangePixel(kit::Rect r) {
        // Scans the rectangle in one-point steps. Orange is judged by channel ratios against red,
        // so dimming that scales every channel keeps the verdict: (1.0, 0.5, 0.0) passes, and so
        // does its half-dimmed (0.5, 0.25, 0.0).
        for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 1)
            for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 1) {
                const kit::Color p = ui().pixel({x, y});
                if (p.r > 0.4f && p.g > 0.15f * p.r && p.g < 0.75f * p.r && p.b < 0.25f * p.r) return true;
            }
        return false;
    }
    bool alertShowing(const std::string& message) const {
        // Only a visible alert with exactly this message counts.
        for (const auto& a : world.driver.alerts())
            if (a->isVisible() && a->message() == message) return true;
        return false;
    }
    // The codes of the given prefixes, in order.
    std::vector<std::string> codes(std::initializer_list<const char*> prefixes) const {
        // Logged codes that start with any of the prefixes, in the order they were logged.
        return world.services->startingWith({prefixes.begin(), prefixes.end()});
    }

    ProtocolServer server;
    testing_support::SubwayPackageServer packages;
    testing_support::MapScreenWorld world;
};

TEST_F(Journeys, AnAlarmSetByItsStopIsSwitchedOffAndKeptOff) {
    auto search = openRouteSearch();
    ASSERT_TRUE(search);
    ASSERT_TRUE(tapBottomBar(*search, 0, "闹铃"));
    ui().settle(1);
    auto list = std::dynamic_pointer_cast<BusAlarmViewController>(nav().topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(ui().findText("公交闹铃为空"));

    ASSERT_TRUE(ui().tapText(Context::current().text("addAlarm")));
    ui().settle(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<BusAlarmAddViewController>(nav().topViewController()));
    ASSERT_TRUE(ui().tapText("按站点添加"));
    ui().settle(1);
    auto input = std::dynamic_pointer_cast<BuslineInputController>(nav().topViewController());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->buslineSearchType(), 3);
    EXPECT_EQ(input->busLineResultControllertype(), 1u);
    // The stop typed and searched; the stop chosen from the list adds the alarm and goes back.
    server.script(std::string(detail_testing::kSearchPath) + "#bus",
                  {Answer::map(testing_support::busLineAnswer(
                      2, 1, {}, {testing_support::stopMap({"体育西路", 113.321, 23.132, {"B1路", "40路"}}, 0)}))});
    input->textField()->becomeFirstResponder();
    ui().type("体育西路");
    ui().pressReturn();
    // The search goes through the loopback server, so the result screen appears on the run loop
    // and not at once.
    ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<BuslineResultController>(nav().topViewController()) != nullptr; }));
    ASSERT_TRUE(ui().screenshot(shot("bus_lines.png")));
    // Choosing the stop adds the alarm and returns to the list screen held in list, which is
    // checked again below.
    ASSERT_TRUE(ui().tapText("体育西路"));
    // A short settle, so the success alert is still up when checked; the 0.6-second advance below
    // must be enough to close it.
    ui().settle(0.1);
    EXPECT_TRUE(alertShowing("公交闹铃设置成功"));
    ASSERT_EQ(list->busAlarmCellViewArray().size(), 1u);
    auto cell = list->busAlarmCellViewArray()[0];
    EXPECT_EQ(cell->titleLabel()->text, "体育西路");
    ASSERT_TRUE(cell->alarmSwitch()->isOn());
    ASSERT_TRUE(ui().screenshot(shot("alarm_list.png")));
    // Taken in window coordinates once and reused after the switch flips, so both screenshots are
    // sampled at the same place.
    const kit::Rect switchRect = cell->alarmSwitch()->convertRectTo(cell->alarmSwitch()->bounds(), nullptr);
    EXPECT_TRUE(anyOrangePixel(switchRect));
    ui().advance(0.6);
    ui().settle(1);
    EXPECT_FALSE(alertShowing("公交闹铃设置成功"));

    ASSERT_TRUE(ui().tap(*cell->alarmSwitch()));
    ui().settle(1);
    EXPECT_FALSE(cell->alarmSwitch()->isOn());
    ASSERT_TRUE(ui().screenshot(shot("alarm_list_switched_off.png")));
    EXPECT_FALSE(anyOrangePixel(switchRect));

    // Back to the route search, then the background: the file holds the alarm, switched off.
    list->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(nav().topViewController(), search);
    // Entering the background writes the alarms, and a new manager reads them from the file.
    ui().enterBackground();
    AlarmManager onDisk;
    ASSERT_EQ(onDisk.getEntryCount(), 1u);
    EXPECT_EQ(onDisk.getEntryWithIndex(0)->station->name, "体育西路");
    EXPECT_FALSE(onDisk.getEntryWithIndex(0)->enabled);
    EXPECT_TRUE(fs::exists(kit::Paths::documents() / "alarmDataFile"));
    ui().enterForeground();

    // The exact order of the logged codes for this journey, repeats included.
    EXPECT_EQ(codes({"TAU", "TU", "TT"}),
              (std::vector<std::string>{"TAU", "TU", "TUE", "TT", "TTA", "TTC", "TU", "TUA", "TUE"}));
}

TEST_F(Journeys, TheFirstSubwayMapIsDownloadedShownAndLeadsToAStationAndBackToTheMap) {
    packages.servePackage("/sw_beijing.zip",
                          {testing_support::makeSubwayPackage({{"sw_beijing/version.txt", "1"},
                                                               {"sw_beijing/index.html", "<html>地铁</html>"},
                                                               {"sw_beijing/js/map.js", "var m;"}})});
    // The file-download answer: status 200, "ok", and a version "1" with the URL of the package
    // served on loopback.
    server.script(ServerUrlList::kFileDownloadPath,
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {1, XValue::text("ok")},
                                           {2, XValue::map({{1, XValue::text("1")},
                                                            {2, XValue::text(packages.url("/sw_beijing.zip"))}})}})));
    testing_support::PlaceSpec station;
    station.uuid = "bj-wfj";
    station.name = "王府井";
    server.script(std::string(detail_testing::kSearchPath) + "#retrieve",
                  {Answer::map(detail_testing::placeAnswer(station))});
    // The map centre picks the city, which the title below checks.
    world.engine->center = {116.41f, 39.91f};  // the map shows Beijing

    auto search = openRouteSearch();
    ASSERT_TRUE(search);
    ASSERT_TRUE(tapBottomBar(*search, 3, "地铁图"));
    ui().settle(0.5);
    auto subway = std::dynamic_pointer_cast<SubwayMapViewController>(nav().topViewController());
    ASSERT_TRUE(subway);
    EXPECT_EQ(subway->titleLabel()->text, "北京地铁图");
    EXPECT_TRUE(ui().findText("首次加载地铁图，请耐心等待"));
    double loadedAt = -1;
    // The page is taken as loaded when it first evaluates a script. The virtual time is recorded
    // then, since the web view is shown only some time later.
    subway->webView->scriptEvaluator = [&](kit::WebView&, const std::string&) {
        loadedAt = ui().now();
        return std::string();
    };
    ASSERT_TRUE(waitFor([&] { return loadedAt >= 0; }));
    EXPECT_EQ(subway->webView->pageText(), "<html>地铁</html>");
    EXPECT_TRUE(subway->webView->hidden);
    // Advances the virtual clock to 1.21 seconds after the load, just past the point at which the
    // page is shown and the first-load notice removed.
    ui().advance(loadedAt + 1.21 - ui().now());
    EXPECT_FALSE(subway->webView->hidden);
    EXPECT_FALSE(ui().findText("首次加载地铁图，请耐心等待"));
    ASSERT_TRUE(ui().screenshot(shot("subway.png")));

    // The page asks for a station's details.
    subway->webView->followLink("js-frame:show_poi:3:%5B%22bj-wfj%22%5D");
    ui().settle(1);
    // Waits until a screen other than the subway map and the loading screen is on top.
    ASSERT_TRUE(waitFor([&] {
        auto top = nav().topViewController();
        return top && top.get() != subway.get() && !std::dynamic_pointer_cast<LoadingController>(top);
    }));
    auto detail = std::dynamic_pointer_cast<BaseViewController>(nav().topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(ui().findText("王府井"));

    // Back to the map, then back again: past the route search to the map root.
    detail->leftButtonItemClicked();
    ui().settle(1);
    ASSERT_EQ(nav().topViewController(), subway);
    subway->leftButtonItemClicked();
    ui().settle(1);
    // Back from the subway map skips the route search and returns to the map root alone.
    EXPECT_EQ(nav().viewControllers().size(), 1u);
    // The last references are dropped and the loop settled so the screens can go away before the
    // documents folder is checked. Apart from the "subwayMap" entry itself, no entry whose name
    // starts with "subwayMap" may remain.
    detail.reset();
    subway.reset();
    search.reset();
    ui().settle(1);
    for (const auto& entry : fs::directory_iterator(kit::Paths::documents())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.rfind("subwayMap", 0) == 0 && name != "subwayMap") << name;
    }
    // The map appears again when the loading screen gives its place to the detail, and on Back.
    EXPECT_EQ(codes({"TAJ", "SS"}), (std::vector<std::string>{"TAJ", "SS", "SSA", "SS", "SS"}));
}

}  // namespace
