/*
 * Walks one route journey end to end, starting from the map's route button. The end is chosen
 * through the address input, then come a bus search, a swap, the car and walking segments, a plan
 * detail with bookmark, SMS share and error report, and a return to the recent-route box. Along
 * the way it saves screenshots, checks the query fragments of all four requests and the filtered
 * sequence of logged codes, and finally rebuilds the app context to check that the stored route is
 * still there. A RecordingMessageComposer, passed in through AppDelegate::StandIns before
 * RouteWorld is created, captures the share message so the test can read its body.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_delegate.h"
#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "kit/services/message_composer.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/support/loopback_hosts.h"
#include "tests/transit/routes/route_plans_builders.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "ui/buttons/banner_view.h"
#include "ui/buttons/buttons_view.h"
#include "transit/screens/routes/plans/bus_plan_sub_controller.h"
#include "transit/screens/routes/plans/car_plan_sub_controller.h"
#include "transit/screens/routes/plans/foot_plan_sub_controller.h"
#include "transit/screens/routes/input/traffic_input_controller.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "ui/buttons/custom_segmented_control.h"
#include "context/context.h"
#include "tests/support/source_paths.h"

namespace {

using namespace route_testing;
using namespace testing_support;

// Looks the key up in the app's language texts, so expectations follow whatever language is
// active.
std::string t(const char* key) { return AuxiliaryFunc::languageText(key); }

// Whether any pixel of the last screenshot inside the window rectangle is near the colour.
bool anyPixelNear(UiDriver& ui, kit::Rect r, kit::Color c) {
    // Sampling every half point means a 100×20 rectangle takes 200×40 = 8000 reads. A match needs
    // all three channels within 0.12 of the target, and an empty rectangle returns false.
    for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 0.5f)
        for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 0.5f) {
            kit::Color p = ui.pixel({x, y});
            if (std::abs(p.r - c.r) < 0.12f && std::abs(p.g - c.g) < 0.12f && std::abs(p.b - c.b) < 0.12f) return true;
        }
    return false;
}

TEST(RouteSearchScenarioTest, FromTheMapToBusCarAndWalkingPlansADetailAndBackToTheRecentRoutes) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    auto composer = std::make_shared<kit::RecordingMessageComposer>();
    AppDelegate::Environment environment;
    environment.messageComposer = composer;
    AppDelegate::StandIns standIns(environment);
    RouteWorld w;
    // The fix is set before the route screen opens, so "my position" is available as the start.
    w.world.fix(113.32, 23.12);
    w.ui().settle(1);
    // Codes logged from here on are filtered and compared at the end.
    size_t mark = w.codes().size();

    // The map's route button opens the route search screen on the bus segment.
    ASSERT_TRUE(w.ui().tap(*w.world.context->navigationBarView()->trafficButton()));
    w.ui().settle(1);
    auto search = std::dynamic_pointer_cast<TrafficSearchController>(w.nav().topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->segmentedControl()->getSelectedSegmentIndex(), 0);
    ASSERT_TRUE(w.ui().screenshot(testing_support::screenshotDir() + "/route_search.png"));
    auto start = search->trafficSearchView()->startTextField();
    // The field's bounds are converted to window coordinates, which is what anyPixelNear expects,
    // and the field must show at least one pixel in the my-position colour.
    EXPECT_TRUE(anyPixelNear(w.ui(), start->convertRectTo(start->bounds(), nullptr), Context::current().skin()->myPosTextColor()));

    // The end through the address input, then the bus search.
    w.server.script(kSearchPath, Answer::map(answerWith({busPlan(1, 40), busPlan(2, 40), busPlan(3, 40)})));
    ASSERT_TRUE(w.ui().tap(*search->trafficSearchView()->endTextField()));
    w.ui().settle(1);
    auto input = std::dynamic_pointer_cast<TrafficInputController>(w.nav().topViewController());
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->setStartEndFlag);
    // Setting the end through the input's delegate both fills the end and starts the bus search
    // awaited below.
    input->delegate.lock()->setEndText("西门口", "人民北路", {113.262f, 23.128f});
    ASSERT_TRUE(w.searched(*search));
    auto plans = std::dynamic_pointer_cast<TrafficPlanViewController>(w.nav().topViewController());
    ASSERT_TRUE(plans);
    ASSERT_TRUE(w.ui().screenshot(testing_support::screenshotDir() + "/route_plans.png"));
    // Swap (a new bus request), car, walking, and back to bus without a request.
    w.server.script(kSearchPath, Answer::map(answerWith({busPlan(4, 40), busPlan(5, 40)})));
    ASSERT_TRUE(w.buttonWithImage("交换起终点"));
    ASSERT_TRUE(w.ui().tap(*w.buttonWithImage("交换起终点")));
    ASSERT_TRUE(w.routesAnswered(2));
    w.server.script(kSearchPath, Answer::map(answerWith({carPlan()})));
    ASSERT_TRUE(w.ui().tap(*plans->segmentedControl->segments()[1]));
    ASSERT_TRUE(w.routesAnswered(3));
    w.server.script(kSearchPath, Answer::map(answerWith({walkPlan()})));
    ASSERT_TRUE(w.ui().tap(*plans->segmentedControl->segments()[2]));
    ASSERT_TRUE(w.routesAnswered(4));
    // Going back to bus reuses the plans already loaded: the request count stays at 4 and the bus
    // sub-controller becomes current again.
    ASSERT_TRUE(w.ui().tap(*plans->segmentedControl->segments()[0]));
    w.ui().settle(1);
    EXPECT_EQ(w.requests().size(), 4u);
    EXPECT_EQ(plans->currPlanController, plans->busPlanController);

    // A detail, paged to plan 2.
    // The first plan of the swapped answer.
    ASSERT_TRUE(w.ui().tapText("地铁3号线→4路"));
    w.ui().settle(1);
    auto detail = std::dynamic_pointer_cast<BusDetailController>(w.nav().topViewController());
    ASSERT_TRUE(detail);
    auto* banner = w.ui().find<BannerView>();
    ASSERT_TRUE(banner);
    // Page index 1 is the second plan, which the detail records as showIndex 1.
    banner->setCurrentPageStatusWithPageNum(1);
    w.ui().settle(1);
    EXPECT_EQ(detail->showIndex, 1);
    ASSERT_TRUE(w.ui().screenshot(testing_support::screenshotDir() + "/route_detail.png"));

    // Bookmark, share by SMS, error report, back.
    auto* bar = w.ui().find<ButtonsView>();
    ASSERT_TRUE(bar);
    // Going by the steps below, tag 1 bookmarks the plan, tag 2 opens the share sheet and tag 3
    // opens the error report screen.
    auto tapBar = [&](int tag) { return w.ui().tap(*bar->labelImgViews()[tag]); };
    ASSERT_TRUE(tapBar(1));
    w.ui().settle(1);
    EXPECT_EQ(w.world.context->trafficBookMark()->recordArray().size(), 1u);
    ASSERT_TRUE(tapBar(2));
    ASSERT_TRUE(w.ui().tapSheetButton(t("sendMessage")));
    w.ui().settle(1);
    ASSERT_EQ(composer->presented.size(), 1u);
    // The body must be exactly the message built from the detail's plan, and it must contain the
    // end name.
    EXPECT_EQ(composer->presented[0].body, TrafficDetailController::shareMessageForPlan(*detail->dataSource->trafficPlan));
    EXPECT_NE(composer->presented[0].body.find("西门口"), std::string::npos);
    // Finishing as Sent closes the composer before the next bar tap.
    composer->finish(kit::MessageComposeResult::Sent);
    ASSERT_TRUE(tapBar(3));
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController()->className(), "DebugView");
    // Popping straight to the search screen skips the plans and detail screens in one step.
    w.nav().popToViewController(search.get(), false);
    w.ui().settle(1);

    // The route heads the recent box.
    auto rows = search->trafficSearchView()->historyLineTable();
    ASSERT_TRUE(rows);
    rows->layoutIfNeeded();
    // Row 0 is the header, so row 1 holds the newest route, shown as start and end joined by an
    // arrow.
    EXPECT_EQ(rows->cellForRow({0, 1})->textLabel()->text, t("myPosition") + " → 西门口");

    // Each request as the server received it.
    auto sent = w.requests();
    ASSERT_EQ(sent.size(), 4u);
    // Requests 2 to 4 have start and end swapped; type 1, 2 and 3 follow the bus, car and walking
    // order of the taps, and only the car request carries bias=1.
    std::vector<std::string> expected{
        "&type=1&sn=" + t("myPosition") + "&en=西门口",
        "&type=1&sn=西门口&en=" + t("myPosition"),
        "&type=2&bias=1&sn=西门口&en=" + t("myPosition"),
        "&type=3&sn=西门口&en=" + t("myPosition"),
    };
    for (size_t k = 0; k < sent.size(); ++k) {
        std::string text = sent[k].afterDevicePart();
        // Only substrings are checked, so other parameters may sit between or around the expected
        // fragments.
        EXPECT_NE(text.find(expected[k]), std::string::npos) << k << ": " << text;
        EXPECT_NE(text.find("&ex="), std::string::npos) << k;
        EXPECT_NE(text.find("&i=0&s=5&w=1"), std::string::npos) << k;
    }

    std::vector<std::string> codes(w.codes().begin() + static_cast<long>(mark), w.codes().end());
    std::vector<std::string> routeCodes;
    // rfind(prefix, 0) == 0 is a starts-with test, so only codes beginning with TA, TG or TH are
    // kept, in their logged order.
    for (const auto& code : codes)
        if (code.rfind("TA", 0) == 0 || code.rfind("TG", 0) == 0 || code.rfind("TH", 0) == 0) routeCodes.push_back(code);
    std::vector<std::string> expectedCodes{"TA",  "TAF", "TAT", "TA", "TAT", "TG",  "TGC", "TGF", "TGG", "TGE",
                                           "TGA", "TGB", "TH",  "THM", "THB", "THG", "THH", "THJ", "THK", "TA"};
    EXPECT_EQ(routeCodes, expectedCodes);

    // Still there after the context is made again.
    w.world.nav.reset();
    w.world.map.reset();
    w.world.context.reset();
    KovraMapInit::Options options;
    options.withMap = false;
    options.withScreens = false;
    options.settings = testing_support::withLoopbackHosts({});
    auto again = std::make_unique<KovraMapInit>(options);
    auto history = HistoryLineObjectManager::sharedHistoryLineObjectManager();
    ASSERT_EQ(history->getAllObjectCount(), 1u);
    EXPECT_EQ(history->getHistoryLineObjectWithIndex(0)->endName, "西门口");
    EXPECT_EQ(history->getHistoryLineObjectWithIndex(0)->endAddress, "人民北路");
    // The second init is released inside the test body.
    again.reset();
}

}  // namespace
