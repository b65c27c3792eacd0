/*
 * Tests the car plan's route-preference choice, the one-time preference hint and the bus list's
 * layout on the plan screen (TrafficPlanViewController). open scripts a queue of server answers,
 * searches the given segment between fixed points and returns the plan screen. Later requests take
 * the next scripted answers, and the last one serves again once the queue is used up. choose opens
 * the preference list from the right button, taps a row and checks that the list closed.
 */
#include <gtest/gtest.h>

#include "context/soft_setting_config.h"
#include "tests/transit/routes/route_plans_builders.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/plans/bus_plan_sub_controller.h"
#include "transit/screens/routes/plans/car_plan_sub_controller.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/masks/mask_view.h"
#include "ui/masks/prompt_view.h"

namespace {

using namespace route_testing;
using namespace testing_support;

class CarPreferencesTest : public ::testing::Test {
protected:
    // A search of the segment answered with the plans; the plan screen is on top.
    std::shared_ptr<TrafficPlanViewController> open(int segment, std::vector<Answer> answers) {
        w.server.script(kSearchPath, std::move(answers));
        search = w.openSearch(segment);
        search->setOnlyStartText("体育中心", std::nullopt, {113.32f, 23.14f});
        search->setEndText("西门口", std::nullopt, {113.26f, 23.12f});
        EXPECT_TRUE(w.searched(*search));
        return std::dynamic_pointer_cast<TrafficPlanViewController>(w.nav().topViewController());
    }
    // Opens the preference choice from the right button and taps the row.
    void choose(TrafficPlanViewController& screen, int row) {
        screen.rightButtonItemClicked(nullptr);
        w.ui().settle(1);
        // ASSERT failures inside this void helper return from the helper only; the calling test
        // carries on.
        auto& view = *screen.carPlanController->carPlanView;
        ASSERT_TRUE(view.trafficResultBiasView()->isShowing());
        auto cell = view.trafficResultBiasTable()->cellForRow({0, row});
        ASSERT_TRUE(cell);
        ASSERT_TRUE(w.ui().tap(*cell));
        w.ui().settle(1);
        EXPECT_FALSE(view.trafficResultBiasView()->isShowing());
    }
    std::vector<std::string> codesFrom(size_t mark) {
        return {w.codes().begin() + static_cast<long>(mark), w.codes().end()};
    }

    RouteWorld w;
    std::shared_ptr<TrafficSearchController> search;
};

TEST_F(CarPreferencesTest, APreferenceResendsOnlyWhenItsBiasDiffersFromTheResultShown) {
    // A no-route answer, used for the failing step.
    auto none = [] {
        RouteAnswer answer;
        answer.resultType = 0;
        answer.stateDescription = "抱歉没有找到路线";
        return Answer::map(routeAnswer(answer));
    };
    // The car result taken over from the search has no known preference: any row sends.
    auto screen = open(1, {Answer::map(answerWith({carPlan()})), Answer::map(answerWith({carPlan()})), none(),
                           Answer::map(answerWith({carPlan()}))});
    ASSERT_TRUE(screen);
    // Before any pick the bias reads 0.
    EXPECT_EQ(screen->carPlanController->trafficRequestBias(), 0);
    struct Step {
        int row;
        const char* code;
        // Rows send a bias one higher than their index: row 0 sends 1, row 1 sends 2, row 2 sends
        // 3.
        const char* biasSent;  // nothing sent when null
        // What trafficRequestBias reports after the step.
        int biasShown;
    } steps[] = {
        {0, "TGL", "1", 1},      // 时间最短
        {0, "TGL", nullptr, 1},  // the preference shown: nothing sent
        {1, "TGM", "2", 1},      // 路程最短, failing: the result stays, the request keeps 2
        {1, "TGM", "2", 2},      // the same row again sends again, and succeeds
        {2, "TGN", "3", 2},      // 不走高速 (its answer is the last script again)
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        const size_t sent = w.requests().size();
        size_t mark = w.codes().size();
        choose(*screen, s.row);
        // A null biasSent means the shown result already has that bias, so after settling the
        // request count must not grow.
        if (s.biasSent) {
            ASSERT_TRUE(w.routesAnswered(sent + 1));
            EXPECT_EQ(w.requests().back().parameter("bias"), s.biasSent);
            // Every preference resend carries type 2.
            EXPECT_EQ(w.requests().back().parameter("type"), "2");
        } else {
            w.ui().settle(1);
            EXPECT_EQ(w.requests().size(), sent);
        }
        // Only the failing step raises an alert; it is dismissed so the next step starts without
        // it.
        if (!w.ui().alerts().empty()) w.ui().tapAlertButton(0);
        auto codes = codesFrom(mark);
        ASSERT_GE(codes.size(), 2u);
        // Every pick records TGK first, then the row's own code.
        EXPECT_EQ(codes[0], "TGK");
        EXPECT_EQ(codes[1], s.code);
        // The row 2 step's bias is not checked inside the loop; it is checked as 3 afterwards.
        if (s.row != 2) {
            EXPECT_EQ(screen->carPlanController->trafficRequestBias(), s.biasShown);
        }
    }
    EXPECT_EQ(screen->carPlanController->trafficRequestBias(), 3);
    // Rows past the list do nothing.
    const size_t mark = w.codes().size();
    // Index 3 is past the three rows and records no code.
    screen->carPlanController->preferenceSelected(3);
    EXPECT_EQ(w.codes().size(), mark);
}

TEST_F(CarPreferencesTest, TheHintShowsOnceWhileItsSettingSaysYes) {
    auto screen = open(0, {Answer::map(answerWith({busPlan(1, 10)})), Answer::map(answerWith({carPlan()}))});
    ASSERT_TRUE(screen);
    auto settings = w.world.context->softSettingConfig();
    // The hint shows only while this setting reads YES.
    settings->setValue("YES", CarPlanSubController::kPromptKey);
    // Switching to the car segment sends a request, which takes the second scripted answer.
    ASSERT_TRUE(w.ui().tap(*screen->segmentedControl->segments()[1]));
    ASSERT_TRUE(w.routesAnswered(2));
    auto prompt = screen->carPlanController->preferencePromptView();
    ASSERT_TRUE(prompt);
    EXPECT_NE(prompt->superview(), nullptr);
    ASSERT_TRUE(w.ui().tap(*prompt->button()));
    w.ui().settle(2);
    // The hint's button stores NO, which is why returning to car later shows no hint.
    EXPECT_EQ(settings->getConfigStringValueFromKey(CarPlanSubController::kPromptKey), "NO");
    // Back to bus and to car again: no second hint.
    ASSERT_TRUE(w.ui().tap(*screen->segmentedControl->segments()[0]));
    w.ui().settle(1);
    ASSERT_TRUE(w.ui().tap(*screen->segmentedControl->segments()[1]));
    w.ui().settle(1);
    EXPECT_EQ(screen->carPlanController->preferencePromptView()->superview(), nullptr);
}

TEST_F(CarPreferencesTest, TheBusListBorderFollowsThePlanCountAndTheTaxiFooterItsText) {
    struct Case {
        int plans;
        bool taxi;
    } cases[] = {{3, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plans);
        RouteAnswer answer;
        answer.startName = "体育中心";
        answer.endName = "西门口";
        for (int i = 0; i < c.plans; ++i) answer.plans.push_back(busPlan(i + 1, 10));
        if (c.taxi) answer.taxi = std::vector<std::string>{"约25分钟", "8公里", "约30元"};
        auto screen = open(0, {Answer::map(routeAnswer(answer))});
        ASSERT_TRUE(screen);
        auto& view = *screen->busPlanController->busPlanView;
        // The border is 67 per plan plus 8: 3 plans give 209, 1 plan gives 75.
        EXPECT_FLOAT_EQ(view.borderView->frame().size.height, static_cast<float>(c.plans) * 67 + 8);
        // A footer exists only when the answer carries taxi text, and it is then 25 high.
        EXPECT_EQ(view.tableView->tableFooterView() != nullptr, c.taxi);
        if (c.taxi) {
            EXPECT_FLOAT_EQ(view.tableView->tableFooterView()->frame().size.height, 25);
        }
        EXPECT_EQ(view.topTipLabel->text.empty(), false);
        w.nav().popToViewController(w.nav().viewControllers().front().get(), false);
        w.ui().settle(1);
    }
}

}  // namespace
