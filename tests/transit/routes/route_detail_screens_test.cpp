#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "context/location_manager.h"
#include "kit/services/message_composer.h"
#include "protocol/decode_xobject.h"
#include "tests/support/route_answer_builder.h"
#include "tests/transit/routes/route_world.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "transit/screens/routes/details/car_detail_controller.h"
#include "transit/screens/routes/details/foot_detail_view_data_source_imp.h"
#include "transit/records/traffic_step.h"
#include "context/context.h"

namespace {

using namespace route_testing;
using namespace testing_support;

// Plans as the route request reads them from an answer of bus plans.
std::vector<std::shared_ptr<TrafficPlan>> busPlans(int count) {
    RouteAnswer answer;
    answer.startName = "体育中心";
    answer.endName = "西门口";
    for (int n = 1; n <= count; ++n) answer.plans.push_back(busPlan(n, 40));
    std::vector<uint8_t> bytes = routeAnswer(answer).encode();
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    auto result = std::make_shared<TrafficResult>();
    result->parseTrafficResultWithXmap(map.get(), bytes, 2, {}, {});
    return result->trafficPlanArray;
}

class RouteDetailScreensTest : public ::testing::Test {
protected:
    template <class Screen>
    std::shared_ptr<Screen> open(std::vector<std::shared_ptr<TrafficPlan>> plans, int index) {
        auto screen = Screen::initWithTrafficPlanArray(std::move(plans), index);
        w.nav().pushViewController(screen, false);
        w.ui().settle(1);
        return screen;
    }
    std::vector<std::string> codesFrom(size_t mark) {
        return {w.codes().begin() + static_cast<long>(mark), w.codes().end()};
    }
    AlarmManager& alarms() { return *w.world.context->alarmManager(); }
    RouteWorld w;
};

TEST_F(RouteDetailScreensTest, AStopAlarmNeedsAPlanAStopAndAnyPositionButAFailedOne) {
    auto detail = open<BusDetailController>(busPlans(2), 0);
    auto stations = detail->trafficPlanArray[0]->busStationList();
    ASSERT_TRUE(stations && stations->size() >= 3);
    const int stops = static_cast<int>(stations->size());
    struct Case {
        const char* name;
        int showIndex, stop;
        std::function<void()> position;
        size_t alarms;
        bool confirmation, locationHelp;
    } cases[] = {
        {"stop past the list", 0, stops, [] {}, 0, false, false},
        {"negative stop", 0, -1, [] {}, 0, false, false},
        {"plan past the list", 2, 0, [] {}, 0, false, false},
        {"still locating", 0, 2, [] {}, 1, true, false},
        {"location failed", 0, 1, [&] { w.world.context->locationManager()->setLocationFailState(); }, 1, false, true},
        {"with a fix", 0, 1, [&] { w.world.fix(113.3, 23.1); }, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.world.context->locationManager()->setShouldAlert(false);
        c.position();
        w.ui().settle(0.1);
        detail->showIndex = c.showIndex;
        const size_t alerts = w.ui().alerts().size();
        detail->alarmStationSelectedWithIndex(c.stop);
        w.ui().settle(0.1);
        EXPECT_EQ(alarms().getEntryCount(), c.alarms);
        EXPECT_EQ(detail->alarmAlert() != nullptr, c.confirmation);
        if (c.confirmation) {
            EXPECT_EQ(detail->alarmAlert()->message(), Context::current().text("alarmSetupSucess"));
            w.ui().advance(0.5);
            w.ui().settle(0.1);
            EXPECT_FALSE(detail->alarmAlert());
            auto entry = alarms().getEntryWithIndex(alarms().getEntryCount() - 1);
            EXPECT_EQ(entry->station->name, (*stations)[static_cast<size_t>(c.stop)]->name);
            EXPECT_EQ(entry->alarmDistance, 1000u);
            EXPECT_TRUE(entry->enabled);
        }
        EXPECT_EQ(w.ui().alerts().size() > alerts, c.locationHelp);
        while (!w.ui().alerts().empty()) w.ui().tapAlertButton(0);
    }
}

TEST_F(RouteDetailScreensTest, TheBarSlidesAwayOnlyWhileReadingDownTheMiddleOfALongTable) {
    auto plans = busPlans(1);
    auto& steps = plans[0]->trafficStepArray;
    for (int k = 0; k < 30; ++k) steps.push_back(steps[static_cast<size_t>(k % 5)]);
    auto detail = open<BusDetailController>(plans, 0);
    auto& view = *detail->trafficDetailView;
    auto& table = *view.tableView();
    table.layoutIfNeeded();
    const float shown = view.buttonsView()->frame().origin.y;
    const float bottom = table.contentSize().height - table.frame().size.height;
    ASSERT_GT(bottom, 400);
    struct Step {
        float offset;
        bool hidden;
    } steps_[] = {
        {100, true},          // down 100 from the top: hidden
        {110, true},          // down 10: ignored
        {130, true},          // down 20 more: still hidden
        {110, false},         // up 20: shown
        {140, true},          // down 30: hidden
        {20, false},          // near the top: shown
        {bottom - 20, false}, // near the bottom: shown
    };
    for (const auto& s : steps_) {
        SCOPED_TRACE(s.offset);
        table.setContentOffset({0, s.offset});
        w.ui().settle(1);
        EXPECT_FLOAT_EQ(view.buttonsView()->frame().origin.y, s.hidden ? shown + 44 : shown);
        // The table fills the place the bar left: no blank strip above the bar's last line.
        EXPECT_FLOAT_EQ(table.frame().maxY(), shown + 44);
    }
}

TEST_F(RouteDetailScreensTest, AShortTableNeverMovesTheBar) {
    auto detail = open<BusDetailController>(busPlans(1), 0);
    auto& view = *detail->trafficDetailView;
    auto& table = *view.tableView();
    table.layoutIfNeeded();
    const float shown = view.buttonsView()->frame().origin.y;
    ASSERT_LE(table.contentSize().height, table.frame().size.height);
    // Dragged down and up like a person would: every step that would hide a long table's bar.
    for (float offset : {100.0f, 130.0f, 160.0f, 60.0f, 0.0f}) {
        SCOPED_TRACE(offset);
        table.setContentOffset({0, offset});
        w.ui().settle(1);
        EXPECT_FLOAT_EQ(view.buttonsView()->frame().origin.y, shown);
    }
}

TEST_F(RouteDetailScreensTest, WalkingRowsShowTheTurnOfTheirText) {
    auto plan = std::make_shared<TrafficPlan>(1);
    for (const std::string& text :
         std::vector<std::string>{"向前走" + Context::current().text("toLeft"), "然后" + Context::current().text("toRight"), "直行200米"}) {
        auto s = std::make_shared<TrafficStep>();
        s->stepDescription = text;
        plan->trafficStepArray.push_back(s);
    }
    FootDetailViewDataSourceImp source({plan}, plan);
    std::vector<std::string> icons;
    for (int row = 0; row < 5; ++row) {
        std::string text = row >= 1 && row <= 3 ? *plan->trafficStepArray[static_cast<size_t>(row - 1)]->stepDescription
                                                : std::string();
        icons.push_back(source.getPlanCellImageNameWithCellText(text, row).value_or(""));
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"originImage", "turnLeftImage", "turnRightImage", "straightDriveImage",
                                               "destinationImage"}));
}

TEST_F(RouteDetailScreensTest, TheShareSheetRecordsTheKindsCodesAndIsListedWhileShown) {
    auto composer = std::make_shared<kit::RecordingMessageComposer>();
    AppDelegate::Environment environment;
    environment.messageComposer = composer;
    AppDelegate::StandIns standIns(environment);
    auto car = std::make_shared<TrafficPlan>(3);
    car->startName = "体育中心";
    car->endName = "西门口";
    car->base64Data = "Y2Fy";
    auto detail = open<CarDetailController>({car}, 0);
    auto& view = *detail->trafficDetailView;
    struct Case {
        std::string button;
        std::vector<std::string> codes;
        size_t messages;
    } cases[] = {{Context::current().text("sendMessage"), {"TKB", "TKC"}, 1}, {Context::current().text("cancel"), {"TKB", "TKD"}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        size_t mark = w.codes().size();
        view.presentOperateShareSheet();
        w.ui().settle(1);
        EXPECT_EQ(w.world.context->actionSheetArray().size(), 1u);
        ASSERT_TRUE(w.ui().tapSheetButton(c.button));
        w.ui().settle(1);
        EXPECT_EQ(codesFrom(mark), c.codes);
        EXPECT_TRUE(w.world.context->actionSheetArray().empty());
        EXPECT_EQ(composer->presented.size(), c.messages);
        if (!composer->presented.empty()) composer->finish(kit::MessageComposeResult::Cancelled);
        w.ui().settle(1);
    }
}

}  // namespace
