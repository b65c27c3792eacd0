#include <gtest/gtest.h>

#include "tests/transit/routes/route_plans_builders.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/plans/bus_plan_sub_controller.h"
#include "transit/screens/routes/plans/car_plan_sub_controller.h"
#include "transit/screens/routes/plans/foot_plan_sub_controller.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "ui/buttons/custom_segmented_control.h"

namespace {

using namespace route_testing;
using namespace testing_support;

class PlanScreenTest : public ::testing::Test {
protected:
    // A walking search answered with a walking plan; the plan screen is on top.
    std::shared_ptr<TrafficPlanViewController> openWalking(std::vector<Answer> later) {
        std::vector<Answer> answers{Answer::map(answerWith({walkPlan()}))};
        for (auto& a : later) answers.push_back(std::move(a));
        w.server.script(kSearchPath, answers);
        search = w.openSearch(2);
        search->setOnlyStartText("体育中心", std::nullopt, {113.32f, 23.14f});
        search->setEndText("西门口", std::nullopt, {113.26f, 23.12f});
        EXPECT_TRUE(w.searched(*search));
        auto screen = std::dynamic_pointer_cast<TrafficPlanViewController>(w.nav().topViewController());
        EXPECT_TRUE(screen);
        return screen;
    }
    // Taps a mode and waits for its answer when a request goes out.
    void tapMode(TrafficPlanViewController& screen, int segment) {
        size_t before = w.requests().size();
        w.ui().tap(*screen.segmentedControl->segments()[segment]);
        w.routesAnswered(before);
    }
    void settleRequests(TrafficPlanViewController&) { w.routesAnswered(w.requests().size()); }

    RouteWorld w;
    std::shared_ptr<TrafficSearchController> search;
};

TEST_F(PlanScreenTest, ModesKeepTheirResultsAndRequestOnlyWhenTheyHaveNone) {
    auto screen = openWalking({Answer::map(answerWith({busPlan(1, 10), busPlan(2, 10)}))});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->currPlanController, screen->footPlanContoller);
    EXPECT_EQ(screen->segmentedControl->getSelectedSegmentIndex(), 2);
    EXPECT_EQ(w.requests().size(), 1u);

    tapMode(*screen, 0);
    ASSERT_TRUE(w.routesAnswered(2));
    ASSERT_EQ(w.requests().size(), 2u);
    auto sent = w.requests().back();
    EXPECT_EQ(sent.parameter("type"), "1");
    EXPECT_EQ(sent.parameter("sn"), "体育中心");
    EXPECT_EQ(sent.parameter("en"), "西门口");
    EXPECT_EQ(sent.parameter("c"), w.requests().front().parameter("c"));
    EXPECT_EQ(screen->currPlanController, screen->busPlanController);
    EXPECT_EQ(search->segmentedControl()->getSelectedSegmentIndex(), 0);

    tapMode(*screen, 2);
    EXPECT_EQ(w.requests().size(), 2u);
    EXPECT_EQ(screen->currPlanController, screen->footPlanContoller);
    EXPECT_EQ(screen->segmentedControl->getSelectedSegmentIndex(), 2);

    // Tapping the selected segment does nothing at all.
    size_t codes = w.codes().size();
    tapMode(*screen, 2);
    EXPECT_EQ(w.codes().size(), codes);
}

TEST_F(PlanScreenTest, AFailedSwitchPutsTheSegmentBackAndTheModeAsksAgainNextTime) {
    RouteAnswer refused;
    refused.resultType = 0;
    refused.stateDescription = "无驾车方案";
    auto screen = openWalking({Answer::map(routeAnswer(refused)), Answer::map(answerWith({carPlan()}))});
    ASSERT_TRUE(screen);
    tapMode(*screen, 1);
    ASSERT_TRUE(w.routesAnswered(2));
    EXPECT_EQ(screen->segmentedControl->getSelectedSegmentIndex(), 2);
    EXPECT_EQ(screen->currPlanController, screen->footPlanContoller);
    ASSERT_EQ(w.ui().alerts().size(), 1u);
    EXPECT_EQ(w.ui().alerts()[0]->message(), "无驾车方案");
    w.ui().tapAlertButton(0);

    tapMode(*screen, 1);
    settleRequests(*screen);
    EXPECT_EQ(w.requests().size(), 3u);
    EXPECT_EQ(w.requests().back().parameter("type"), "2");
    EXPECT_EQ(screen->currPlanController, screen->carPlanController);
    EXPECT_EQ(screen->segmentedControl->getSelectedSegmentIndex(), 1);
}

TEST_F(PlanScreenTest, AFailedSwapLeavesThePendingSwitchToItsOwnRequest) {
    RouteAnswer refused;
    refused.resultType = 0;
    refused.stateDescription = "无公交方案";
    auto screen = openWalking({Answer::hold(), Answer::map(routeAnswer(refused))});
    ASSERT_TRUE(screen);
    w.ui().tap(*screen->segmentedControl->segments()[0]);
    ASSERT_TRUE(w.waitFor([&] { return w.server.heldCount() == 1; }));
    ASSERT_TRUE(screen->busPlanController->hasPendingHandler());

    screen->busPlanController->swapButtonClicked();
    ASSERT_TRUE(w.waitFor([&] { return !w.ui().alerts().empty(); }));
    EXPECT_EQ(w.ui().alerts()[0]->message(), "无公交方案");
    EXPECT_TRUE(screen->busPlanController->hasPendingHandler()) << "the switch still waits for its answer";
    EXPECT_EQ(screen->currPlanController, screen->footPlanContoller);
    w.ui().tapAlertButton(0);

    w.server.script(kSearchPath, {Answer::map(answerWith({busPlan(1, 10)}))});
    w.server.releaseHeld();
    ASSERT_TRUE(w.waitFor([&] { return screen->currPlanController == screen->busPlanController; }));
    EXPECT_FALSE(screen->busPlanController->hasPendingHandler());
    EXPECT_EQ(screen->startEnd->start()->name, "体育中心") << "a failed swap swaps nothing";
}

TEST_F(PlanScreenTest, AfterABusSwapCarAndWalkingAskAgainWithTheSwappedPlaces) {
    auto screen = openWalking({Answer::map(answerWith({busPlan(1, 10)}))});
    ASSERT_TRUE(screen);
    tapMode(*screen, 0);
    settleRequests(*screen);
    ASSERT_TRUE(w.buttonWithImage("交换起终点"));
    ASSERT_TRUE(w.ui().tap(*w.buttonWithImage("交换起终点")));
    ASSERT_TRUE(w.routesAnswered(3));
    ASSERT_EQ(w.requests().size(), 3u);
    EXPECT_EQ(w.requests().back().parameter("sn"), "西门口");
    EXPECT_EQ(screen->startEnd->start()->name, "西门口");
    EXPECT_EQ(search->startPlaceObject()->name, "西门口");
    EXPECT_TRUE(screen->footPlanContoller->isStartEndSwapped);
    EXPECT_TRUE(screen->carPlanController->isStartEndSwapped);

    w.server.script(kSearchPath, Answer::map(answerWith({walkPlan(3)})));
    tapMode(*screen, 2);
    settleRequests(*screen);
    ASSERT_EQ(w.requests().size(), 4u);
    EXPECT_EQ(w.requests().back().parameter("type"), "3");
    EXPECT_EQ(w.requests().back().parameter("sn"), "西门口");
    EXPECT_FALSE(screen->footPlanContoller->isStartEndSwapped);
    EXPECT_EQ(screen->currPlanController, screen->footPlanContoller);
}

}  // namespace

namespace {

TEST_F(PlanScreenTest, TheWalkingTipOpensTheWalkingDetailWithRawRecordsAndLeavingGivesTheMapBack) {
    auto screen = openWalking({});
    ASSERT_TRUE(screen);
    auto map = w.world.map;
    EXPECT_FALSE(map->needPopLocationPinViewTouchResult);
    auto tip = screen->footPlanContoller->footPlanView->trafficPlanTipView;
    ASSERT_TRUE(tip);
    ASSERT_TRUE(w.ui().tap(*tip->labelImgView()->bgButton()));
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController()->className(), "FootDetailController");
    auto first = screen->footPlanContoller->trafficResult->trafficPlanArray.front();
    ASSERT_TRUE(first->base64Data);
    EXPECT_FALSE(first->base64Data->empty());
    // Leaving took the tip away and switched the pin bubbles on again.
    EXPECT_TRUE(map->needPopLocationPinViewTouchResult);
    EXPECT_TRUE(map->needPopLocationPinViewLongPressResult);
    EXPECT_EQ(tip->superview(), nullptr);
    EXPECT_NE(std::find(w.codes().begin(), w.codes().end(), "TGD"), w.codes().end());

    // Coming back shows the kept walking result again without a request.
    w.nav().popViewController(false);
    w.ui().settle(1);
    EXPECT_EQ(w.requests().size(), 1u);
    EXPECT_EQ(map->superview(), screen->footPlanContoller->footPlanView.get());
    EXPECT_EQ(screen->segmentedControl->getSelectedSegmentIndex(), 2);
}

}  // namespace
