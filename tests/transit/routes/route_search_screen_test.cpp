/*
 * Exercises TrafficSearchController and its TrafficSearchView inside a RouteWorld. The tests cover
 * the initial layout, input checks that block any request, how each kind of server answer leads to
 * a screen or an alert, cancelling while a request is held, the recent-route box and segment
 * switching. Tests call the controller's own methods directly and then inspect the scripted
 * server's requests, the history line store, the route-address words and the alerts collected by
 * the UI driver. Looping tests reset between cases by dismissing alerts and popping to the root,
 * so each case opens a fresh screen.
 */
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "kit/ui/controls/label.h"
#include "search/stores/history_word_array.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/input/alternative_station_view.h"
#include "transit/screens/routes/input/history_line_controller.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "transit/screens/routes/input/traffic_search_view.h"
#include "ui/buttons/custom_segmented_control.h"
#include "context/context.h"
#include "ui/base/view_helper.h"
#include "context/skin_config_manage.h"

namespace {

using namespace route_testing;
using namespace testing_support;

std::string t(const char* key) { return AuxiliaryFunc::languageText(key); }

class RouteSearchScreenTest : public ::testing::Test {
protected:
    std::string lastAlert() {
        auto alerts = w.ui().alerts();
        // "(none)" stands for no alert, so cases can compare one string whether or not an alert
        // appeared.
        return alerts.empty() ? std::string("(none)") : alerts.back()->message();
    }
    void dismissAlerts() {
        // Taps button 0 until no alert remains; a failed tap ends the loop instead of spinning
        // forever.
        while (!w.ui().alerts().empty())
            if (!w.ui().tapAlertButton(0)) break;
    }
    // Entries of the route-address history (an empty list has no clear row either).
    size_t routeWords() {
        auto list = w.world.context->historyWord()->getHistoryWordWithType(HistoryWordArray::kRouteAddress);
        // A null list counts as zero entries.
        return list ? list->size() : 0;
    }

    RouteWorld w;
};

TEST_F(RouteSearchScreenTest, AFreshScreenShowsMyPositionInItsColourAnEmptyEndAndNoSearchButton) {
    // Opens on segment 1, which is checked below.
    auto screen = w.openSearch(1);
    const auto& view = *screen->trafficSearchView();
    EXPECT_EQ(view.startTextField()->text(), t("myPosition"));
    EXPECT_EQ(view.startTextField()->textColor, Context::current().skin()->myPosTextColor());
    EXPECT_EQ(view.endTextField()->text(), "");
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty());
    EXPECT_EQ(screen->segmentedControl()->getSelectedSegmentIndex(), 1);
    // With no stored routes, the view has no recent-route border.
    EXPECT_EQ(view.borderViewForHistoryLineTable(), nullptr);
    EXPECT_EQ(view.buttonsView()->labelImgViews().size(), 4u);

    // Swapping twice gives the first arrangement back, colours following the texts.
    screen->setOnlyEndText("西门口", std::nullopt, {113.2f, 23.1f});
    ASSERT_TRUE(w.ui().tap(*view.swapButton()));
    EXPECT_EQ(view.startTextField()->text(), "西门口");
    // After one swap the my-position colour moves with the text to the end field, and the start
    // turns black.
    EXPECT_EQ(view.endTextField()->textColor, Context::current().skin()->myPosTextColor());
    EXPECT_EQ(view.startTextField()->textColor, kit::Color::black());
    w.ui().tap(*view.swapButton());
    EXPECT_EQ(view.startTextField()->text(), t("myPosition"));
    EXPECT_EQ(screen->endPlaceObject()->name, "西门口");
    EXPECT_EQ(w.requests().size(), 0u);
}

TEST_F(RouteSearchScreenTest, BadPlacesAlertAndSendStoreAndRememberNothing) {
    struct Case {
        const char* what;
        std::string start, end;
        // Location state carries over between cases because nothing resets it, so both noFix cases
        // run before any failure or fix is set.
        enum { noFix, failed, fixed } location;
        std::string alert;
    } cases[] = {
        {"my position before a fix", t("myPosition"), "西门口", Case::noFix, TrafficSearchController::kNoFixText},
        {"my position as the end", "西门口", t("myPosition"), Case::noFix, TrafficSearchController::kNoFixText},
        {"my position after a failure", t("myPosition"), "西门口", Case::failed,
         TrafficSearchController::kLocationServicesOffText},
        {"empty end", t("myPosition"), "", Case::fixed, t("endStationNull")},
        {"blank start", " \t ", "西门口", Case::fixed, t("startStationNull")},
        {"blank end", "体育中心", "   ", Case::fixed, t("endStationNull")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.location == Case::failed) w.world.context->locationManager()->setLocationFailState();
        if (c.location == Case::fixed) w.world.fix(113.3, 23.1);
        dismissAlerts();
        auto screen = w.openSearch();
        // Both ends are set without searching, so the only search attempt is the explicit
        // trafficSearch call.
        screen->setOnlyStartText(c.start, std::nullopt, {0, 0});
        screen->setOnlyEndText(c.end, std::nullopt, {113.2f, 23.1f});
        screen->trafficSearch();
        EXPECT_EQ(lastAlert(), c.alert);
        // Every case is rejected before sending: no request, no stored route and no route-address
        // word.
        EXPECT_EQ(w.requests().size(), 0u);
        EXPECT_EQ(w.history()->getAllObjectCount(), 0u);
        EXPECT_EQ(routeWords(), 0u);
        dismissAlerts();
        w.nav().popToRootViewController(false);
        w.ui().settle(1);
    }
}

TEST_F(RouteSearchScreenTest, EachKindOfAnswerOpensItsScreenOrAlertAndStoresTheRouteOrNot) {
    // A RouteAnswer left at its default type is the "type 1" case below.
    RouteAnswer plans;
    plans.plans = {busPlan(1, 10), busPlan(2, 10)};
    RouteAnswer noPlans;
    noPlans.stateDescription = "没有合适的公交方案";
    RouteAnswer typeZero;
    typeZero.resultType = 0;
    typeZero.stateDescription = "起终点太近";
    RouteAnswer endStations;
    endStations.resultType = 2;
    endStations.endStations = {{"西门口A", {113.2, 23.1}}, {"西门口B", {113.21, 23.11}}};
    RouteAnswer noStations;
    noStations.resultType = 2;
    RouteAnswer otherType;
    otherType.resultType = 7;
    // Each case names the class on top afterwards, the last alert and how many routes are stored.
    // Only the end-station chooser stores nothing; even a failed request stores the route.
    struct Case {
        const char* what;
        Answer answer;
        std::string pushed;  // class on top afterwards
        std::string alert;
        size_t stored;
    } cases[] = {
        {"plans", Answer::map(routeAnswer(plans)), "TrafficPlanViewController", "(none)", 1},
        {"type 1 without plans", Answer::map(routeAnswer(noPlans)), "TrafficSearchController", "没有合适的公交方案", 1},
        {"type 0", Answer::map(routeAnswer(typeZero)), "TrafficSearchController", "起终点太近", 1},
        {"type 2 with end stations", Answer::map(routeAnswer(endStations)), "AlternativeStationView", "(none)", 0},
        {"type 2 without stations", Answer::map(routeAnswer(noStations)), "TrafficSearchController",
         TrafficSearchController::kNoRouteText, 1},
        {"another type", Answer::map(routeAnswer(otherType)), "TrafficSearchController",
         TrafficSearchController::kNoRouteText, 1},
        {"no answer", Answer::status(500), "TrafficSearchController", t("netError"), 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.history()->removeAllObject();
        w.server.script(kSearchPath, c.answer);
        auto screen = w.openSearch();
        // Each case gets its own end name, e.g. "西门口3" for the third case, so the last request can
        // be matched to it.
        std::string end = "西门口" + std::to_string(++n);
        screen->setOnlyStartText("体育中心", "天河路", {113.32f, 23.14f});
        screen->setEndText(end, std::nullopt, {113.2f, 23.1f});
        ASSERT_TRUE(w.searched(*screen));
        EXPECT_EQ(w.ui().topScreen()->className(), c.pushed);
        EXPECT_EQ(lastAlert(), c.alert);
        EXPECT_EQ(w.history()->getAllObjectCount(), c.stored);
        // The cover view is removed once any answer, including a failure, has been handled.
        EXPECT_EQ(screen->coverView()->superview(), nullptr);
        auto sent = w.requests().back();
        EXPECT_EQ(sent.parameter("type"), "1");
        EXPECT_EQ(sent.parameter("sn"), "体育中心");
        EXPECT_EQ(sent.parameter("en"), end);
        EXPECT_EQ(sent.parameter("sx"), "113.320000");
        if (c.stored) {
            EXPECT_EQ(w.history()->getHistoryLineObjectWithIndex(0)->startAddress, "天河路");
            // Two rows are the header row plus the one stored route.
            EXPECT_EQ(screen->trafficSearchView()->historyLineTable()->numberOfRows(0), 2);
        }
        dismissAlerts();
        w.nav().popToRootViewController(false);
        w.ui().settle(1);
    }
    // An empty state text shows no alert at all.
    auto screen = w.openSearch();
    auto empty = std::make_shared<TrafficResult>();
    empty->resultStateDes = "";
    screen->fillViewWithTrafficResult(empty);
    EXPECT_EQ(lastAlert(), "(none)");
}

TEST_F(RouteSearchScreenTest, BackWhileSearchingCancelsAndALateAnswerIsIgnored) {
    // The held answer keeps the request open, so the screen stays in its searching state.
    w.server.script(kSearchPath, Answer::hold());
    auto screen = w.openSearch();
    screen->setOnlyStartText("体育中心", std::nullopt, {113.32f, 23.14f});
    screen->setEndText("西门口", std::nullopt, {113.2f, 23.1f});
    ASSERT_TRUE(w.waitFor([&] { return w.requests().size() == 1; }));
    // While searching, the cover view is shown and segment 1 is disabled.
    EXPECT_NE(screen->coverView()->superview(), nullptr);
    EXPECT_FALSE(screen->segmentedControl()->segments()[1]->enabled());
    screen->leftButtonItemClicked();
    w.ui().settle(1);
    // Back during a search records the cancel and pops the screen, leaving the map on top.
    EXPECT_TRUE(screen->cancelPushController());
    // The released answer arrives after the cancel and must store nothing and show no alert.
    w.server.releaseHeld();
    // Even an answer handed over directly changes nothing.
    screen->fillViewWithTrafficResult(nullptr);
    w.ui().settle(1);
    EXPECT_EQ(w.history()->getAllObjectCount(), 0u);
    EXPECT_TRUE(w.ui().alerts().empty());
    EXPECT_EQ(w.ui().topScreen()->className(), "MapViewController");
}

TEST_F(RouteSearchScreenTest, RecentRoutesShowTheNewestTenUnderAHeaderAndClearingEmptiesThem) {
    // Every added route gets a distinct start name.
    auto add = [&](int count) {
        for (int k = 0; k < count; ++k) {
            auto r = std::make_shared<HistoryLineObject>();
            r->startName = "起点" + std::to_string(k);
            r->endName = "终点";
            w.history()->addObject(r);
        }
    };
    add(3);
    auto screen = w.openSearch();
    auto& view = *screen->trafficSearchView();
    ASSERT_TRUE(view.historyLineTable());
    auto rows = [](kit::TableView& table) { return table.dataSource.lock()->numberOfRows(table, 0); };
    // Three routes give four rows, a header plus three, and a table height of 4 × 45 = 180.
    EXPECT_EQ(rows(*view.historyLineTable()), 4);
    EXPECT_EQ(view.historyLineTable()->frame().size.height, 4 * 45.f);
    add(22);
    view.reloadHistoryLineView();
    // Adding 22 makes 25 routes, but the rows are capped at 11, a header plus the newest ten, for
    // a height of 11 × 45 = 495.
    EXPECT_EQ(rows(*view.historyLineTable()), 11);
    EXPECT_EQ(view.historyLineTable()->frame().size.height, 495.f);
    // The scroll content ends 13 points below the recent-route border.
    EXPECT_EQ(view.bgScrollView()->contentSize().height,
              ViewHelper::getBottomY(view.borderViewForHistoryLineTable()->frame()) + 13);

    // Row 0 opens the full list; "清空" empties it, the file and the box.
    screen->didSelectHistoryTableCellWithIndex({0, 0});
    w.ui().settle(1);
    auto* list = dynamic_cast<HistoryLineController*>(w.ui().topScreen());
    ASSERT_TRUE(list);
    // The list's right button clears the routes; afterwards the label, the store, the box on the
    // search screen, the scroll content size and the code log are checked.
    list->rightButtonItemClicked(nullptr);
    w.ui().settle(1);
    EXPECT_EQ(list->historyLineView()->noRecordLabel()->text, t("noBookmarkRecord"));
    EXPECT_EQ(w.history()->getAllObjectCount(), 0u);
    EXPECT_EQ(view.borderViewForHistoryLineTable(), nullptr);
    EXPECT_EQ(view.bgScrollView()->contentSize(), view.bgScrollView()->frame().size);
    EXPECT_NE(std::find(w.codes().begin(), w.codes().end(), "TAM"), w.codes().end());
    // The clear button stays enabled in the list that was opened with routes present.
    EXPECT_TRUE(list->getRightButtonItemEnabled());

    // Opened again without routes, its clear button is disabled.
    w.nav().popViewController(false);
    screen->didSelectHistoryTableCellWithIndex({0, 0});
    w.ui().settle(1);
    auto* empty = dynamic_cast<HistoryLineController*>(w.ui().topScreen());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->getRightButtonItemEnabled());
}

TEST_F(RouteSearchScreenTest, SwitchingSegmentsNeverSearchesAndTheNextSearchUsesTheNewMode) {
    w.world.fix(113.3, 23.1);
    RouteAnswer none;
    none.resultType = 0;
    w.server.script(kSearchPath, Answer::map(routeAnswer(none)));
    auto screen = w.openSearch();
    screen->setOnlyEndText("西门口", std::nullopt, {113.2f, 23.1f});
    // Shows the search button for the filled ends, which is clicked after the segment change.
    screen->setRightButtonItemStatus();
    // Changing the segment sends nothing on its own.
    w.ui().tap(*screen->segmentedControl()->segments()[2]);
    EXPECT_EQ(w.requests().size(), 0u);
    screen->rightButtonItemClicked(nullptr);
    ASSERT_TRUE(w.searched(*screen));
    ASSERT_EQ(w.requests().size(), 1u);
    auto sent = w.requests().back();
    // The search uses segment 2, which sends type 3.
    EXPECT_EQ(sent.parameter("type"), "3");
    // My position searches from the device's point; the stored route keeps the stored one.
    EXPECT_NE(sent.parameter("sx"), std::nullopt);
    EXPECT_EQ(w.history()->getHistoryLineObjectWithIndex(0)->startLocation, (kit::Point{0, 0}));
    // TAC and TAD must each appear exactly once, in this order, anywhere in the whole log.
    std::vector<std::string> expected{"TAC", "TAD"};
    std::vector<std::string> got;
    for (const auto& code : w.codes())
        if (code == "TAC" || code == "TAD") got.push_back(code);
    EXPECT_EQ(got, expected);
}

}  // namespace
