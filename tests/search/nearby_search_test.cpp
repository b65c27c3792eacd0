// The nearby screen: its page (place line, category grid with folding, channel cells), where each
// category or channel entry leads, the place kinds of its requests and how it answers.
#include <gtest/gtest.h>

#include <functional>

#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "channels/requests/data_list_request.h"
#include "hotel/screens/hotel_main_view.h"
#include "kit/ui/controls/button.h"
#include "search/screens/nearby/channel_cell_view.h"
#include "search/screens/nearby/local_search_data_source.h"
#include "search/requests/poi_list_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/nearby_world.h"
#include "tests/support/place_answer_builder.h"
#include "transit/screens/subway/subway_city_list_view_controller.h"
#include "ui/base/screen_openers.h"

namespace {

using namespace nearby_testing;
using testing_support::ListPage;
using testing_support::ProtocolServer;
using testing_support::ResultGroup;

// Each test builds its own NearbyWorld, so the loopback server's script, the navigation stack and
// the settings start fresh every time. The helpers read back what the screen sent and what it
// showed.
class NearbySearchTest : public ::testing::Test {
protected:
    // Owns the loopback server, the map world and the navigation stack. open() pushes the nearby
    // screen onto that stack.
    NearbyWorld w;
    std::vector<std::string>& records() { return w.world.services->records; }
    // Returns the named parameter of the latest request on kSearchPath. It returns nullopt when no
    // search has reached the server yet, and also when that request lacks the parameter.
    std::optional<std::string> sent(const std::string& name) {
        auto all = w.server.received(kSearchPath);
        return all.empty() ? std::nullopt : all.back().parameter(name);
    }
    // Collects the messages of the alerts the driver holds, in order. Tests compare whole vectors,
    // so one extra alert fails the check.
    std::vector<std::string> alertMessages() {
        std::vector<std::string> texts;
        for (const auto& a : w.world.driver.alerts()) texts.push_back(a->message());
        return texts;
    }
};

// Nine items in four columns make three rows of 81 points, 243 high. The columns start 18 in from
// the edge with 45-wide icons; 2 × 18 + 4 × 45 = 216 leaves 104 of the 320 width, split into three
// gaps of about 34.67, so column 1 starts near 97.67.
TEST_F(NearbySearchTest, TheGridHoldsTheChosenCategoriesAndFolds) {
    auto screen = w.open("体育中心");
    auto& page = *screen->localSearchView();
    EXPECT_EQ(page.categoryItemCount(), 9);  // eight chosen and "自定义"
    EXPECT_EQ(page.categoryRowCount(), 3);
    EXPECT_FLOAT_EQ(page.categoryTableView()->frame().size.height, 3 * 81);
    EXPECT_FALSE(page.unfoldButton()->hidden);
    for (int column = 0; column < 4; ++column)
        EXPECT_FLOAT_EQ(LocalSearchView::getRectWithContentIndex(column).origin.x, 18 + column * (45 + (320 - 216) / 3.0f));
    EXPECT_TRUE(w.world.driver.findText("自定义"));
    EXPECT_TRUE(w.world.driver.findText("体育中心"));

    // Folding leaves one 81-point row and stores "YES" under "foldCategory". The channel table
    // then sits 17 points below that row. The fold and the unfold taps record "LAD" and then
    // "LAE", in that order.
    ASSERT_TRUE(w.world.driver.tap(*page.unfoldButton()));
    w.world.driver.settle(1);
    EXPECT_FALSE(page.showMore());
    EXPECT_FLOAT_EQ(page.categoryTableView()->frame().size.height, 81);
    EXPECT_EQ(w.world.context->softSettingConfig()->getConfigStringValueFromKey("foldCategory"), "YES");
    EXPECT_FLOAT_EQ(page.channelTableView()->frame().origin.y, page.categoryTableView()->frame().origin.y + 81 + 17);
    ASSERT_TRUE(w.world.driver.tap(*page.unfoldButton()));
    w.world.driver.settle(1);
    EXPECT_TRUE(page.showMore());
    EXPECT_EQ(records(), (std::vector<std::string>{"LAD", "LAE"}));

    // A page made while folded starts folded; three chosen categories fit one row.
    for (int i = 3; i < 24; ++i) screen->localSearchDataSource()->setCategoryValue(false, i);
    // Only the stored setting changes here. The screen is popped and opened again, so the new page
    // reads the setting when it is built. Three chosen categories plus "自定义" give four items: one
    // row, and a hidden unfold button.
    w.world.context->softSettingConfig()->setValue(std::string("YES"), "foldCategory");
    w.nav->popToRootViewController(false);
    auto again = w.open("体育中心");
    EXPECT_FALSE(again->localSearchView()->showMore());
    EXPECT_EQ(again->localSearchView()->categoryItemCount(), 4);
    EXPECT_TRUE(again->localSearchView()->unfoldButton()->hidden);
}

// The first of the ten cells, "美食", has seven entries. Three to a row gives ceil(7/3) = 3 rows, so
// its height is 28 + 120 + 16 = 164. Entry 4 falls on row 1, column 1: x = 16 + 90 + 9 = 115 and y
// = 28 + 40 = 68.
TEST_F(NearbySearchTest, ChannelCellsLayTheirEntriesThreeToARow) {
    auto screen = w.open("体育中心");
    const auto& cells = screen->localSearchView()->channelViewArray();
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0]->channelName(), "美食");
    EXPECT_FLOAT_EQ(cells[0]->frame().size.height, 28 + 3 * 40 + 16);  // seven entries
    EXPECT_EQ(ChannelCellView::getRectWithContentIndex(4), (kit::Rect{16 + 90 + 9, 68, 90, 40}));
    // The expected total is the plain sum of the cell heights, with nothing added between cells.
    float total = 0;
    for (const auto& cell : cells) total += cell->frame().size.height;
    EXPECT_FLOAT_EQ(screen->localSearchView()->calculateChannelTotalHeight(), total);
}

// The place's kind decides which coordinates the search carries. "我的位置" sends neither x nor cx and
// leaves specifyPlace null. The map-centre kind sends cx/cy. A chosen place sends x.
TEST_F(NearbySearchTest, PlaceKindsDecideTheRequestsOwnPosition) {
    w.server.script(kSearchPath, ProtocolServer::Answer::map(request_testing::responseMap(500)));
    struct Case {
        std::string name;
        std::optional<int> kind;
        bool xy, cxcy;
    };
    for (const Case& c : {Case{"我的位置", std::nullopt, false, false}, Case{"地图中心点", PlaceObject::kMapCenter, false, true},
                          Case{"体育中心", PlaceObject::kChosenPlace, true, false}}) {
        SCOPED_TRACE(c.name);
        // Popping to the root first gives each case a new screen built around its own place.
        w.nav->popToRootViewController(false);
        auto screen = w.open(c.name);
        // The count taken before the search lets answered() wait for this case's request, not for
        // one sent earlier.
        const size_t before = w.server.received(kSearchPath).size();
        screen->SelectedChannelWithName("火锅");
        ASSERT_TRUE(w.answered(before));
        EXPECT_EQ(sent("k"), "火锅");
        EXPECT_EQ(sent("x").has_value(), c.xy);
        EXPECT_EQ(sent("cx").has_value(), c.cxcy);
        ASSERT_EQ(screen->specifyPlace() != nullptr, c.kind.has_value());
        if (c.kind) {
            EXPECT_EQ(screen->specifyPlace()->poiSearchType, *c.kind);
        }
        // Tapping the first alert button ends each case, so no alert carries over into the next
        // one.
        w.world.driver.tapAlertButton(0);
    }
}

// Category entries open screens without searching. A channel entry sends a search whose empty
// answer leaves the screen on top.
TEST_F(NearbySearchTest, EntriesLeadToTheirScreensAndChannels) {
    w.server.script(kSearchPath, ProtocolServer::Answer::map(request_testing::responseMap(200)));
    auto screen = w.open("体育中心");
    screen->SelectedCategoryWithName("订酒店");
    w.world.driver.settle(1);
    EXPECT_EQ(w.topName(), "HotelMainView");
    EXPECT_TRUE(screen->popToRootViewFromLocalSearchView());
    w.nav->popToViewController(screen.get(), false);

    // Where the map centre is in no city with a subway map: the list of cities that have one.
    MapEngine& engine = *w.world.context->mapEngine();
    // The point 10,10 lies in no city of the sample map. The assert on -1 makes that a
    // precondition of the subway branch.
    engine.moveMapToLocation(MapPoint{10.0f, 10.0f});
    ASSERT_EQ(engine.getCityIdFromLonLat(engine.getCenterLatlon()), -1);
    screen->SelectedCategoryWithName("地铁图");
    w.world.driver.settle(1);
    auto list = std::dynamic_pointer_cast<SubwayCityListViewController>(w.nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->needPopToRootView);
    w.nav->popToViewController(screen.get(), false);

    screen->SelectedCategoryWithName("+");
    w.world.driver.settle(1);
    EXPECT_EQ(w.topName(), "CustomCategoryViewController");
    w.nav->popToViewController(screen.get(), false);
    // Settling after the pop makes sure the channel searches below start with the nearby screen on
    // top.
    w.world.driver.settle(1);

    // Each channel must set the same dty on the screen and on its data-list request, and send its
    // pic text exactly as listed.
    struct Channel {
        const char* name;
        int dty;
        const char* pic;
    };
    for (const Channel& c : {Channel{"买团购", 2, "04:230_140_[10000000000000000000]"},
                             Channel{"影片", 4, "04:98_140_[10000000000000000000]"},
                             Channel{"演出", 13, "04:98_140_[10000000000000000000]"},
                             Channel{"展览", 14, "04:98_140_[10000000000000000000]"}}) {
        SCOPED_TRACE(c.name);
        const size_t before = w.server.received(kSearchPath).size();
        // Clearing the records lets each case check exactly the one record its own answer
        // produces.
        records().clear();
        screen->SelectedChannelWithName(c.name);
        ASSERT_TRUE(w.answered(before));
        EXPECT_EQ(screen->currentDty(), c.dty);
        EXPECT_EQ(screen->dataListRequest()->dty, c.dty);
        EXPECT_EQ(sent("pic"), c.pic);
        // An empty channel list: no list, the no-result alert, "FBM".
        EXPECT_EQ(w.topName(), "LocalSearchController");
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"找不到你要的结果"});
        EXPECT_EQ(records(), std::vector<std::string>{"FBM"});
        w.world.driver.tapAlertButton(0);
    }
}

// Neither hotel entry sends a search. With the opener set, the top becomes a HotelMainView for the
// screen's cityId; without it, nothing is pushed.
TEST_F(NearbySearchTest, BothHotelEntriesOpenTheCitysHotelHomeOrNothingWithoutItsOpener) {
    auto screen = w.open("体育中心");
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"category", [&] { screen->SelectedCategoryWithName("订酒店"); }},
        {"channel", [&] { screen->SelectedChannelWithName("可预订酒店"); }},
    };
    // The wired pass must run first, because the null opener set below is never put back.
    for (const bool wired : {true, false}) {
        if (!wired) w.world.context->screenOpeners()->makeHotelHome = nullptr;
        for (const auto& [what, enter] : entries) {
            SCOPED_TRACE(std::string(what) + (wired ? ", wired" : ", no opener"));
            const size_t before = w.server.received(kSearchPath).size();
            enter();
            w.world.driver.settle(1);
            // An unchanged request count shows the entry went straight to the hotel screen without
            // a search.
            EXPECT_EQ(w.server.received(kSearchPath).size(), before);
            if (wired) {
                auto hotel = std::dynamic_pointer_cast<HotelMainView>(w.nav->topViewController());
                ASSERT_TRUE(hotel);
                EXPECT_EQ(hotel->hotelCityId, screen->cityId());
            } else {
                EXPECT_EQ(w.nav->topViewController(), screen);
            }
            w.nav->popToViewController(screen.get(), false);
            w.world.driver.settle(1);
        }
    }
}

// One screen meets three answers in turn: zero places, the menu channel with zero places, and a
// 500 status.
TEST_F(NearbySearchTest, AnswersOpenTheListTheBusLinesOrAnAlert) {
    using testing_support::listPage;
    ListPage zero;
    zero.b = ResultGroup();
    // The B group is present with a total of 0 and no places, yet the result list still opens.
    zero.b->total = 0;
    auto screen = w.open("体育中心");

    // Zero places still open the list.
    w.server.script(kSearchPath, ProtocolServer::Answer::map(listPage(zero)));
    size_t before = w.server.received(kSearchPath).size();
    screen->SelectedChannelWithName("火锅");
    ASSERT_TRUE(w.answered(before));
    w.world.driver.settle(1);
    EXPECT_EQ(w.topName(), "PoiSearchResultView");
    w.nav->popToViewController(screen.get(), false);

    // The menu with zero places: the no-menu alert; "看菜单" searches 美食 with bias 2.
    before = w.server.received(kSearchPath).size();
    // "看菜单" is sent as k = "美食" with bias 2. Its zero-place answer keeps the screen on top and
    // raises the no-menu alert.
    screen->SelectedChannelWithName("看菜单");
    ASSERT_TRUE(w.answered(before));
    EXPECT_EQ(sent("k"), "美食");
    EXPECT_EQ(sent("bias"), "2");
    EXPECT_EQ(w.topName(), "LocalSearchController");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"本城市暂无菜单信息"});
    w.world.driver.tapAlertButton(0);

    // No answer at all.
    w.server.script(kSearchPath, ProtocolServer::Answer::status(500));
    before = w.server.received(kSearchPath).size();
    screen->SelectedChannelWithName("火锅");
    ASSERT_TRUE(w.answered(before));
    ASSERT_TRUE(w.waitFor([&] { return !alertMessages().empty(); }));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"网络连接出错，请检查网络设置"});
}

}  // namespace
