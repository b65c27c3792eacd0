// The detail screen of a bus line: the marked stop, scrolling to it, the map, alarms on a stop,
// bookmarking, the text message and the bottom bar that hides while scrolling.
#include <gtest/gtest.h>

#include "kit/services/message_composer.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/support/map_screen_world.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_station_mask_view_with_table.h"
#include "transit/screens/buslines/busline_detail_view.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"

namespace {

using testing_support::MapScreenWorld;

std::shared_ptr<BusLine> lineOf(const std::vector<std::string>& stops, const std::string& name = "B1路") {
    auto line = std::make_shared<BusLine>();
    line->lineName = name;
    line->startName = stops.front();
    line->endName = stops.back();
    for (size_t i = 0; i < stops.size(); ++i) {
        auto stop = std::make_shared<BusStop>();
        stop->stopName = stops[i];
        stop->location = {113.30f + 0.002f * static_cast<float>(i), 23.12f};
        line->stopArray.push_back(stop);
    }
    return line;
}

// Names 站0 to 站(count-1), so the key 站n names the stop at index n.
std::vector<std::string> numbered(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("站" + std::to_string(i));
    return names;
}

class BusLineDetailTest : public ::testing::Test {
protected:
    // A fixed 320×568 screen keeps the table height, and so the scroll offsets, the same in every
    // run.
    static MapScreenWorld::Setup setup() {
        MapScreenWorld::Setup s;
        s.profile.screenSize = {320, 568};
        return s;
    }
    // Sets the marked stop before the push, and each call makes a new navigation controller over
    // root, so the detail screen is always second on the stack.
    std::shared_ptr<BuslineDetailView> show(std::shared_ptr<BusLine> line, const std::optional<std::string>& key = {}) {
        auto screen = BuslineDetailView::initWithBusline(std::move(line));
        screen->setDefaultHightlightIndexWithStopName(key);
        nav = std::make_shared<kit::NavigationController>(root);
        world.driver.setRoot(nav);
        nav->pushViewController(screen, false);
        world.driver.settle(1);
        return screen;
    }
    MapScreenWorld world{setup()};
    std::shared_ptr<kit::ViewController> root = std::make_shared<kit::ViewController>();
    std::shared_ptr<kit::NavigationController> nav;
};

// Three different bracketed station kinds are stripped before matching; no match, an empty key or
// no key gives 0, and of two stops with one name the later index wins, as the three-stop line
// shows.
TEST_F(BusLineDetailTest, TheSearchedStopIsMarkedByItsNameWithoutTheStationKind) {
    struct Case {
        std::optional<std::string> key;
        unsigned marked;
    };
    for (const Case& c : {Case{"体育中心(地铁站)", 3}, Case{"岗顶(公交站)", 1}, Case{"石牌桥(公车站)", 2},
                          Case{"无此站", 0}, Case{"", 0}, Case{std::nullopt, 0}}) {
        // Built directly, without being shown, since only the marked index is checked.
        BuslineDetailView screen(lineOf({"天河", "岗顶", "石牌桥", "体育中心", "体育中心东"}));
        screen.busline->stopArray[4]->stopName = "天河";  // two stops of one name: the later
        screen.setDefaultHightlightIndexWithStopName(c.key);
        EXPECT_EQ(screen.defaultHightlightIndex, c.marked) << c.key.value_or("(none)");
    }
    BuslineDetailView twice(lineOf({"天河", "岗顶", "天河"}));
    twice.setDefaultHightlightIndexWithStopName("天河");
    EXPECT_EQ(twice.defaultHightlightIndex, 2u);
}

// Rows are 45 high and the list scrolls so one row above the marked one stays visible: 站10 gives 9
// × 45, 站1 gives 0, and 站39 is held to the content height (header plus 41 rows) minus the table's
// height.
TEST_F(BusLineDetailTest, TheListScrollsToTheMarkedStopButNotPastItsEnd) {
    auto early = show(lineOf(numbered(40)), "站1");
    EXPECT_FLOAT_EQ(early->baseTableView->contentOffset().y, 0);
    auto middle = show(lineOf(numbered(40)), "站10");
    EXPECT_FLOAT_EQ(middle->baseTableView->contentOffset().y, 9 * 45);
    auto late = show(lineOf(numbered(40)), "站39");
    const float total = late->heightForHeader() + 41 * 45;
    EXPECT_FLOAT_EQ(late->baseTableView->contentOffset().y, total - late->baseTableView->frame().size.height);
    // Row texts number stops from 1, so index 39 reads 40.
    EXPECT_NE(world.driver.findText("40.站39"), nullptr);
}

TEST_F(BusLineDetailTest, AStopOpensTheMapOnceUntilTheScreenDisappears) {
    auto screen = show(lineOf({"天河", "岗顶", "石牌桥"}));
    ASSERT_TRUE(world.driver.tapText("2.岗顶"));
    screen->pushTrafficResultOnMapViewWithIndex(1);  // a quick second tap
    world.driver.settle(1);
    // Root, the detail screen and a single map screen.
    EXPECT_EQ(nav->viewControllers().size(), 3u);  // one map screen only
    auto map = std::dynamic_pointer_cast<TrafficResultOnMapView>(nav->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->currentIndex, 1);
    EXPECT_EQ(map->busline, screen->busline);
    EXPECT_EQ(screen->defaultHightlightIndex, 1u);
    nav->popViewController(false);
    world.driver.settle(1);
    // Popping clears the pushed flag, so the right button can open the map again, this time with
    // index -1 for no stop.
    EXPECT_FALSE(screen->hasPush());
    screen->rightButtonItemClicked(nullptr);
    world.driver.settle(1);
    EXPECT_EQ(std::dynamic_pointer_cast<TrafficResultOnMapView>(nav->topViewController())->currentIndex, -1);
    // A stop chosen on the map becomes the marked stop here.
    screen->selectMapTipIndex(2);
    EXPECT_EQ(screen->defaultHightlightIndex, 2u);
}

TEST_F(BusLineDetailTest, AnAlarmOnAStopIsAddedUnlessTheLocationFailed) {
    auto screen = show(lineOf({"天河", "岗顶", "石牌桥"}));
    auto& store = *world.context->alarmManager();
    // Still locating: added, with the short confirmation.
    screen->p_showAlarmStationList();
    world.driver.settle(1);
    ASSERT_TRUE(screen->stationPicker());
    EXPECT_EQ(screen->stationPicker()->currentSelectedIndex(), -1);
    ASSERT_TRUE(world.driver.tapText("石牌桥"));
    ASSERT_EQ(store.getEntryCount(), 1u);
    auto alarm = store.getEntryWithIndex(0);
    EXPECT_EQ(alarm->station->name, "石牌桥");
    EXPECT_EQ(alarm->alarmDistance, 1000u);
    EXPECT_TRUE(alarm->enabled);
    EXPECT_EQ(world.driver.alerts().size(), 1u);
    // The confirmation goes away on its own after 0.6 s.
    world.driver.advance(0.6);
    world.driver.settle(1);
    EXPECT_TRUE(world.driver.alerts().empty());
    // The location failed: no alarm.
    world.location->deliverFailure(kit::LocationErrorCode::Denied);
    screen->maskTableCellClicked(0);
    EXPECT_EQ(store.getEntryCount(), 1u);
}

TEST_F(BusLineDetailTest, BookmarkingTwiceAsksBeforeRemoving) {
    auto screen = show(lineOf({"天河", "岗顶", "石牌桥"}));
    auto& bookmarks = *world.context->trafficBookMark();
    // The second button of the bottom bar is the bookmark toggle; its title flips with the stored
    // state.
    auto& button = *screen->buttonsView()->labelImgViews()[1];
    EXPECT_EQ(screen->buttonsView()->buttonProperties()[1]->title, "收藏");
    ASSERT_TRUE(world.driver.tap(button));
    EXPECT_TRUE(bookmarks.hasBookmarkRecord(screen->busline));
    EXPECT_EQ(screen->buttonsView()->buttonProperties()[1]->title, "取消收藏");
    ASSERT_TRUE(world.driver.tap(button));
    // Removing asks first; only confirming drops the bookmark and restores the title.
    ASSERT_TRUE(world.driver.tapAlertButton("确定"));
    EXPECT_FALSE(bookmarks.hasBookmarkRecord(screen->busline));
    EXPECT_EQ(screen->buttonsView()->buttonProperties()[1]->title, "收藏");
}

// The body starts with the line name; with both summaries it adds them after commas and a colon,
// without them just a comma, then one numbered line per stop and a fixed closing line.
TEST_F(BusLineDetailTest, TheMessageListsTheNumberedStops) {
    auto screen = show(lineOf({"天河", "岗顶", "石牌桥"}));
    EXPECT_EQ(screen->messageBody(), "B1路,1. 天河\n2. 岗顶\n3. 石牌桥\n（来自KovraMap）");
    screen->busline->totalLengthInfo = "全程12公里";
    screen->busline->acrossStopInfo = "途经3站";
    EXPECT_EQ(screen->messageBody(), "B1路,全程12公里, 途经3站:\n1. 天河\n2. 岗顶\n3. 石牌桥\n（来自KovraMap）");
}

TEST_F(BusLineDetailTest, ScrollingDownTheMiddleHidesTheBarAndScrollingUpShowsIt) {
    auto screen = show(lineOf(numbered(60)));
    auto& table = *screen->baseTableView;
    const float shown = screen->buttonsView()->frame().origin.y;
    const float screenHeight = shown + 90 - 1;
    table.layoutIfNeeded();
    // Content at least 1000 taller than the table keeps the offsets below in the middle, away from
    // both ends.
    ASSERT_GT(table.contentSize().height, table.frame().size.height + 1000);
    table.setContentOffset({0, 400});
    world.driver.settle(1);
    EXPECT_FLOAT_EQ(screen->buttonsView()->frame().origin.y, screenHeight - 45);
    table.setContentOffset({0, 410});  // a small move in the middle changes nothing
    world.driver.settle(1);
    EXPECT_FLOAT_EQ(screen->buttonsView()->frame().origin.y, screenHeight - 45);
    // Scrolling back up by 110 brings the bar back to where it started.
    table.setContentOffset({0, 300});
    world.driver.settle(1);
    EXPECT_FLOAT_EQ(screen->buttonsView()->frame().origin.y, shown);
}

}  // namespace
