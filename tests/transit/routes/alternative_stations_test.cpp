/*
 * Tests the station chooser (AlternativeStationView) that a route search opens when the server
 * answers with candidate start and end stations. openChooser scripts that answer, fills the search
 * screen's two ends and runs the search. It returns the top screen cast to the chooser, which is
 * null when anything else is on top. Tests then tap candidate rows and script the next server
 * answer. They check the resent request's sn and en parameters, the navigation stack, alerts,
 * recent-route history, and the codes recorded after a mark.
 */
#include <gtest/gtest.h>

#include "tests/transit/routes/route_plans_builders.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/input/alternative_station_view.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "context/context.h"

namespace {

using namespace route_testing;
using namespace testing_support;

class AlternativeStationsTest : public ::testing::Test {
protected:
    // A route search between two unclear names whose answer lists the candidate stations.
    std::shared_ptr<AlternativeStationView> openChooser(
        const std::vector<std::pair<std::string, std::pair<double, double>>>& starts,
        const std::vector<std::pair<std::string, std::pair<double, double>>>& ends) {
        RouteAnswer stations;
        stations.resultType = 2;
        stations.startStations = starts;
        stations.endStations = ends;
        w.server.script(kSearchPath, Answer::map(routeAnswer(stations)));
        search = w.openSearch();
        search->setOnlyStartText("体育中心", std::nullopt, {0, 0});
        search->setEndText("西门口", std::nullopt, {0, 0});
        // Each test asserts the returned pointer, since the cast yields null when the search did
        // not leave the chooser on top.
        EXPECT_TRUE(w.searched(*search));
        return std::dynamic_pointer_cast<AlternativeStationView>(w.nav().topViewController());
    }
    std::vector<std::string> codesFrom(size_t mark) {
        return {w.codes().begin() + static_cast<long>(mark), w.codes().end()};
    }
    // Title text of a BaseViewController that has a title label, otherwise empty. Tests use it to
    // tell the start list from the end list.
    std::string title(kit::ViewController& screen) {
        auto* base = dynamic_cast<BaseViewController*>(&screen);
        return base && base->titleLabel() ? base->titleLabel()->text : std::string();
    }

    RouteWorld w;
    std::shared_ptr<TrafficSearchController> search;
};

TEST_F(AlternativeStationsTest, StartThenEndListThenOneResendOpensThePlans) {
    auto chooser = openChooser({{"体育中心站", {113.321, 23.141}}, {"体育中心南站", {113.322, 23.139}}},
                               {{"西门口站", {113.262, 23.128}}});
    ASSERT_TRUE(chooser);
    EXPECT_EQ(title(*chooser), Context::current().text("selectStartIs"));
    // Both sides have candidates, so the start list shows first, with its two rows.
    EXPECT_EQ(chooser->baseTableView->numberOfRows(0), 2);
    size_t mark = w.codes().size();
    ASSERT_TRUE(w.ui().tapText("体育中心南站"));
    w.ui().settle(1);
    // The search screen's start follows before the end list shows.
    EXPECT_EQ(search->startPlaceObject()->name, "体育中心南站");
    EXPECT_EQ(title(*chooser), Context::current().text("selectEndIs"));
    // Picking a start sends nothing: the only request so far is the original search.
    EXPECT_EQ(w.requests().size(), 1u);

    w.server.script(kSearchPath, Answer::map(answerWith({busPlan(1, 20)})));
    ASSERT_TRUE(w.ui().tapText("西门口站"));
    // Picking the end resends with both chosen names; routesAnswered(2) waits for that second
    // answer.
    ASSERT_TRUE(w.routesAnswered(2));
    auto resent = w.requests().back();
    EXPECT_EQ(resent.parameter("sn"), "体育中心南站");
    EXPECT_EQ(resent.parameter("en"), "西门口站");
    // The chooser is replaced by the plan screen; the route joined the recent routes.
    auto stack = w.ui().navigationStack();
    EXPECT_EQ(stack.back(), "TrafficPlanViewController");
    EXPECT_EQ(std::count(stack.begin(), stack.end(), "AlternativeStationView"), 0);
    // The screen under the plans is the search screen, so the chooser was removed from the stack,
    // not left beneath.
    EXPECT_EQ(stack[stack.size() - 2], "TrafficSearchController");
    ASSERT_EQ(w.history()->getAllObjectCount(), 1u);
    EXPECT_EQ(w.history()->getHistoryLineObjectWithIndex(0)->endName, "西门口站");
    auto codes = codesFrom(mark);
    // Start and end picks record codes with the chosen name after a dash; the start pick is the
    // first code after the mark.
    EXPECT_EQ(codes.front(), "TFA-体育中心南站");
    EXPECT_NE(std::find(codes.begin(), codes.end(), "TFB-西门口站"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "TFC"), codes.end());
}

TEST_F(AlternativeStationsTest, OneSidedCandidateListsSkipTheOtherSide) {
    w.server.script(kSearchPath, Answer::map(answerWith({busPlan(1, 20)})));
    {
        SCOPED_TRACE("end candidates only");
        // With candidates on the end side only, the chooser opens straight on the end list.
        auto chooser = openChooser({}, {{"西门口站", {113.262, 23.128}}});
        ASSERT_TRUE(chooser);
        EXPECT_EQ(title(*chooser), Context::current().text("selectEndIs"));
        EXPECT_TRUE(chooser->showsEndStations());
        w.nav().popToViewController(w.nav().viewControllers().front().get(), false);
        w.ui().settle(1);
    }
    SCOPED_TRACE("start candidates only");
    auto chooser = openChooser({{"体育中心站", {113.321, 23.141}}}, {});
    ASSERT_TRUE(chooser);
    // Counted here so the wait expects exactly one more request. With no end candidates, picking
    // the start resends at once.
    const size_t sent = w.requests().size();
    w.server.script(kSearchPath, Answer::map(answerWith({busPlan(1, 20)})));
    ASSERT_TRUE(w.ui().tapText("体育中心站"));
    ASSERT_TRUE(w.routesAnswered(sent + 1));
    EXPECT_EQ(w.nav().topViewController()->className(), "TrafficPlanViewController");
}

TEST_F(AlternativeStationsTest, AFailedResendKeepsTheListsAndAnotherPickSendsAgain) {
    auto chooser = openChooser({}, {{"西门口站", {113.262, 23.128}}, {"西门口北站", {113.263, 23.13}}});
    ASSERT_TRUE(chooser);
    RouteAnswer none;
    none.resultType = 0;
    none.stateDescription = "抱歉没有找到路线";
    // A no-route answer with a state description, which the failed resend must show as an alert.
    w.server.script(kSearchPath, Answer::map(routeAnswer(none)));
    ASSERT_TRUE(w.ui().tapText("西门口站"));
    ASSERT_TRUE(w.routesAnswered(2));
    EXPECT_EQ(w.nav().topViewController(), chooser);
    ASSERT_FALSE(w.ui().alerts().empty());
    EXPECT_EQ(w.ui().alerts().back()->message(), "抱歉没有找到路线");
    // After the failure the cover view is detached and the end list still shows, so another row
    // can be tapped.
    EXPECT_EQ(chooser->coverView()->superview(), nullptr);
    EXPECT_TRUE(chooser->showsEndStations());
    w.ui().tapAlertButton(0);
    w.ui().settle(1);

    w.server.script(kSearchPath, Answer::map(answerWith({busPlan(1, 20)})));
    ASSERT_TRUE(w.ui().tapText("西门口北站"));
    // A third request, now carrying the other candidate's name.
    ASSERT_TRUE(w.routesAnswered(3));
    EXPECT_EQ(w.requests().back().parameter("en"), "西门口北站");
    EXPECT_EQ(w.nav().topViewController()->className(), "TrafficPlanViewController");
}

TEST_F(AlternativeStationsTest, BackDetachesTheRequestSoALateAnswerReachesNobody) {
    auto chooser = openChooser({}, {{"西门口站", {113.262, 23.128}}});
    ASSERT_TRUE(chooser);
    // Holds the next answer, so the request stays in flight while back is pressed.
    w.server.script(kSearchPath, Answer::hold());
    ASSERT_TRUE(w.ui().tapText("西门口站"));
    ASSERT_TRUE(w.waitFor([&] { return w.server.heldCount() == 1; }));
    chooser->leftButtonItemClicked();
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController(), search);
    const auto stack = w.ui().navigationStack();
    w.server.script(kSearchPath, Answer::map(answerWith({busPlan(1, 20)})));
    w.server.releaseHeld();
    // Waits until the search's request stops loading. An unchanged stack and no alert then show
    // that the late answer was dropped.
    w.waitFor([&] { return !search->trafficRequest()->isLoading(); });
    EXPECT_EQ(w.ui().navigationStack(), stack);
    EXPECT_TRUE(w.ui().alerts().empty());
}

}  // namespace
