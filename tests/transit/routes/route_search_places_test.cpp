/*
 * Drives the route search screen through its frequent-place cells, its recent-route rows and its
 * bottom bar inside a RouteWorld. After each action it checks which screen ends on top, what the
 * scripted server received, what the popular-place and history stores hold, and which codes were
 * logged after a mark. Each test gets a fresh fixture world. The server is scripted before the
 * screen opens, so the first search already meets the canned answer. codesFrom slices the code log
 * from a size taken just before the action, which keeps out the entries logged while opening the
 * screen.
 */
#include <gtest/gtest.h>

#include "kit/ui/controls/image_view.h"
#include "transit/screens/routes/input/popular_place_addr_input_controller.h"
#include "personal/stores/popular_place_object_manager.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/buslines/busline_input_controller.h"
#include "transit/screens/routes/input/alternative_station_view.h"
#include "transit/screens/routes/input/traffic_search_view_data_source_imp.h"

namespace {

using namespace route_testing;
using namespace testing_support;

class RouteSearchPlacesTest : public ::testing::Test {
protected:
    // Returns the codes logged since mark, a size read from w.codes() earlier; mark must not
    // exceed the current size, e.g. a mark of 5 on a log of 8 entries yields the last 3.
    std::vector<std::string> codesFrom(size_t mark) {
        return {w.codes().begin() + static_cast<long>(mark), w.codes().end()};
    }
    RouteWorld w;
};

TEST_F(RouteSearchPlacesTest, AnUnsetFrequentPlaceOpensItsInputAndASetOneSearchesToIt) {
    // A type-0 answer keeps the search screen on top after the search instead of pushing a plans
    // screen, so the test can go on using the same screen.
    RouteAnswer none;
    none.resultType = 0;
    w.server.script(kSearchPath, Answer::map(routeAnswer(none)));
    auto screen = w.openSearch();
    // Taken after opening, so only codes caused by the cell taps are examined.
    size_t mark = w.codes().size();
    // Place 0 is not set yet, so this tap opens the address input instead of searching.
    screen->didSelectPopularPlaceTableCellWithIndex({0, 0});
    w.ui().settle(1);
    auto input = std::dynamic_pointer_cast<PopularPlaceAddrInputController>(w.nav().topViewController());
    ASSERT_TRUE(input);
    // Filling the input through its delegate stores the place at index 0, pops back to the search
    // screen and shows the success tip.
    input->delegate.lock()->setText("公司", "珠江新城", {113.32f, 23.12f});
    w.ui().settle(0.5);
    EXPECT_EQ(w.nav().topViewController(), screen);
    ASSERT_TRUE(screen->setSuccessTipImageView());
    EXPECT_NE(screen->setSuccessTipImageView()->superview(), nullptr);
    EXPECT_EQ(PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getPopularPlaceObjectWithIndex(0)->addr,
              "公司");
    // After 3 seconds the tip is gone and the screen no longer holds it.
    w.ui().advance(3.0);
    EXPECT_EQ(screen->setSuccessTipImageView(), nullptr);

    // A location fix lets the "my position" start resolve, so the second tap on the now-set place
    // searches to it.
    w.world.fix(113.3, 23.1);
    screen->didSelectPopularPlaceTableCellWithIndex({0, 0});
    ASSERT_TRUE(w.searched(*screen));
    EXPECT_EQ(screen->endPlaceObject()->name, "公司");
    EXPECT_EQ(w.requests().back().parameter("en"), "公司");
    auto codes = codesFrom(mark);
    // The first code after the mark is TAK, and TAL may come at any later position.
    EXPECT_EQ(codes.front(), "TAK");
    EXPECT_NE(std::find(codes.begin(), codes.end(), "TAL"), codes.end());
}

TEST_F(RouteSearchPlacesTest, ARecentRouteSearchesAtOnceAndMovesToTheTop) {
    RouteAnswer none;
    none.resultType = 0;
    w.server.script(kSearchPath, Answer::map(routeAnswer(none)));
    // "天河城" is added last and so is the newer entry; row 0 is the header, which puts the newer
    // route in row 1 and the older one in row 2.
    for (const char* end : {"北京路", "天河城"}) {
        auto r = std::make_shared<HistoryLineObject>();
        r->startName = "体育中心";
        r->startLocation = kit::Point{113.32f, 23.14f};
        r->endName = end;
        r->endLocation = kit::Point{113.27f, 23.12f};
        w.history()->addObject(r);
    }
    auto screen = w.openSearch();
    screen->didSelectHistoryTableCellWithIndex({0, 2});  // the older one
    ASSERT_TRUE(w.searched(*screen));
    EXPECT_EQ(w.requests().back().parameter("en"), "北京路");
    // The start longitude is written with six decimals, so 113.32f is sent as "113.320000".
    EXPECT_EQ(w.requests().back().parameter("sx"), "113.320000");
    // Re-selecting a stored route does not duplicate it: the count stays at 2 and the chosen route
    // moves to index 0.
    ASSERT_EQ(w.history()->getAllObjectCount(), 2u);
    EXPECT_EQ(w.history()->getHistoryLineObjectWithIndex(0)->endName, "北京路");
}

TEST_F(RouteSearchPlacesTest, TheStationChooserWritesBothEndsAndOnlyItsFinishStoresTheRoute) {
    RouteAnswer stations;
    // A type-2 answer with start stations pushes the station chooser, and no route is stored until
    // the chooser finishes.
    stations.resultType = 2;
    stations.startStations = {{"体育中心站", {113.32, 23.14}}};
    w.server.script(kSearchPath, Answer::map(routeAnswer(stations)));
    auto screen = w.openSearch();
    screen->setOnlyStartText("体育中心", std::nullopt, {0, 0});
    screen->setEndText("西门口", std::nullopt, {0, 0});
    ASSERT_TRUE(w.searched(*screen));
    auto chooser = std::dynamic_pointer_cast<AlternativeStationView>(w.nav().topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->trafficRequest, screen->trafficRequest());
    EXPECT_EQ(w.history()->getAllObjectCount(), 0u);
    auto delegate = chooser->delegate.lock();
    auto picked = std::make_shared<AlternativeStation>();
    picked->stationName = "体育中心站";
    picked->location = {113.321f, 23.141f};
    picked->address = "天河路";
    delegate->setStartTextAndLocationWithAlternativeStation(picked);
    // A null station after a real pick leaves the start text as the pick.
    delegate->setStartTextAndLocationWithAlternativeStation(nullptr);
    EXPECT_EQ(screen->trafficSearchView()->startTextField()->text(), "体育中心站");
    // Only this call stores the route, with the chosen station's address as its start address.
    delegate->finishFillStartAndEndPoint();
    ASSERT_EQ(w.history()->getAllObjectCount(), 1u);
    EXPECT_EQ(w.history()->getHistoryLineObjectWithIndex(0)->startAddress, "天河路");
    // Back is ignored while a result screen is pushed.
    screen->leftButtonItemClicked();
    // The back press was ignored, so no cancel was recorded.
    EXPECT_FALSE(screen->cancelPushController());
}

TEST_F(RouteSearchPlacesTest, TheBottomBarOpensTheAlarmsLinesAndStations) {
    // Each case pairs a tag in the bottom bar with the first code it logs and the class that must
    // end on top.
    struct Case {
        int tag;
        const char* code;
        std::string screen;
        int searchType;
    } cases[] = {{0, "TAU", "BusAlarmViewController", -1},
                 {1, "TAG", "BuslineInputController", 4},
                 {2, "TAI", "BuslineInputController", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto screen = w.openSearch();
        size_t mark = w.codes().size();
        // The tag indexes the bar's labelImgViews directly.
        ASSERT_TRUE(w.ui().tap(*screen->trafficSearchView()->buttonsView()->labelImgViews()[c.tag]));
        w.ui().settle(1);
        EXPECT_EQ(w.nav().topViewController()->className(), c.screen);
        EXPECT_EQ(codesFrom(mark).front(), c.code);
        // Only the busline input cases get this check; the alarm screen has no result controller
        // type.
        if (auto input = std::dynamic_pointer_cast<BuslineInputController>(w.nav().topViewController())) {
            EXPECT_EQ(input->busLineResultControllertype(), 0u);
        }
        // Popping to the root before the next case means the next openSearch starts from the map
        // again.
        w.nav().popToRootViewController(false);
        w.ui().settle(1);
    }
}

}  // namespace
