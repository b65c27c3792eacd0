// A bus alarm from its setting to its ring, end to end on a 320×568 phone, the virtual clock,
// the sample map and a loopback protocol server: the alarm list, adding by stop through the
// bus-line search and its result list, fixes that approach the stop until the alert rings and
// counts down, closing it, then the background where a second alarm (added by its line) gives
// one notification, and the foreground with one timer. Pictures go to
// screenshots/bus_alarm_NN.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/app_delegate.h"
#include "context/auxiliary_func.h"
#include "context/location_manager.h"
#include "kit/base/paths.h"
#include "kit/device/local_notifications.h"
#include "kit/device/system_sounds.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/switch_control.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "tests/transit/buslines/busline_world.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/alarms/alarm_trigger.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_queue_imp.h"
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"
#include "transit/screens/alarms/bus_alarm_cell_view.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "transit/screens/buslines/busline_input_controller.h"
#include "transit/screens/buslines/busline_result_controller.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "ui/buttons/buttons_view.h"
#include "context/context.h"
#include "tests/support/source_paths.h"

namespace {

using namespace busline_testing;

constexpr double kMetresPerDegreeOfLatitude = 110574.0;

std::string shot(int n) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    char name[64];
    std::snprintf(name, sizeof name, "/bus_alarm_%02d.png", n);
    return std::string(testing_support::screenshotDir()) + name;
}

testing_support::MapScreenSetup journeySetup(const std::string& host) {
    auto setup = phoneWithServer(host);
    setup.withScreens = true;
    setup.settings["firstSetup"] = "NO";
    setup.settings["updateSetup"] = "NO";
    setup.settings["showMainPagePrompt"] = "NO";
    return setup;
}

class BusAlarmJourney : public ::testing::Test {
protected:
    BusAlarmJourney() : world(journeySetup(server.host())) {
        server.script(kSearchPath, Answer::status(404));
        server.script("/suggest_lexicon", Answer::status(503));
    }
    void SetUp() override {
        AppDelegate::Environment environment;
        environment.sounds = sounds;
        environment.notifications = notifications;
        standIns.emplace(environment);
        world.showRoot();
        fixAt(0);
        world.services->records.clear();
    }
    void TearDown() override {
        standIns.reset();
        server.releaseHeld();
    }

    testing_support::UiDriver& ui() { return world.driver; }
    kit::NavigationController& nav() { return *world.navigation(); }
    template <class T>
    std::shared_ptr<T> topIs() { return std::dynamic_pointer_cast<T>(nav().topViewController()); }
    bool until(const std::function<bool()>& done) {
        bool ok = kit::RunLoop::main().runUntil(done, 10);
        ui().settle(1);
        return ok;
    }
    // A fix `metres` north of the starting point, as the device reports it.
    void fixAt(double metres) {
        world.fix(kLongitude, kLatitude + metres / kMetresPerDegreeOfLatitude);
        ui().settle(0.1);
    }
    // The map position `metres` north of the starting point's fix.
    kit::Point stopNorth(double metres) {
        const MapPoint start = world.context->locationManager()->location();
        return {start.x, static_cast<float>(start.y + metres / kMetresPerDegreeOfLatitude)};
    }
    double metresTo(kit::Point stop) {
        const MapPoint here = world.context->locationManager()->location();
        return AuxiliaryFunc::distanceFromLocation({here.x, here.y}, stop);
    }
    size_t plays() const {
        size_t n = 0;
        for (const auto& line : sounds->log) n += line.rfind("play ", 0) == 0;
        return n;
    }
    std::vector<std::shared_ptr<kit::AlertView>> alarmAlerts() {
        std::vector<std::shared_ptr<kit::AlertView>> found;
        for (const auto& a : ui().alerts())
            if (a->title() == AlarmQueueImp::kAlertTitle) found.push_back(a);
        return found;
    }
    bool showing(const std::string& message) {
        for (const auto& a : ui().alerts())
            if (a->message() == message) return true;
        return false;
    }
    // Types the key into the bus-line search and waits for the result list.
    std::shared_ptr<BuslineResultController> searchFor(const std::string& key) {
        ui().type(key);
        ui().pressReturn();
        until([&] { return topIs<BuslineResultController>() != nullptr; });
        return topIs<BuslineResultController>();
    }
    // The codes of the route, alarm and bus-line screens, in order.
    std::vector<std::string> codes() { return world.services->startingWith({"TAU", "TU", "TT", "TS", "TN", "TO"}); }

    static constexpr double kLongitude = 113.30, kLatitude = 23.12;
    ProtocolServer server;
    testing_support::MapScreenWorld world;
    std::shared_ptr<kit::RecordingSystemSounds> sounds = std::make_shared<kit::RecordingSystemSounds>();
    std::shared_ptr<kit::RecordingLocalNotifications> notifications =
        std::make_shared<kit::RecordingLocalNotifications>();
    std::optional<AppDelegate::StandIns> standIns;
};

TEST_F(BusAlarmJourney, AStopChosenByNameRingsOnApproachAndASecondOneNotifiesInTheBackground) {
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto& store = *world.context->alarmManager();
    const kit::Point stop = stopNorth(1200);

    // The alarm list, empty at first, from the route search screen.
    ASSERT_TRUE(ui().tap(*world.context->navigationBarView()->trafficButton()));
    ui().settle(1);
    auto search = topIs<TrafficSearchController>();
    ASSERT_TRUE(search);
    auto* bar = ui().find<ButtonsView>([&](const ButtonsView& b) { return b.isDescendantOf(search->view().get()); });
    ASSERT_TRUE(bar && !bar->labelImgViews().empty());
    ASSERT_TRUE(ui().findText("闹铃"));
    ASSERT_TRUE(ui().tap(*bar->labelImgViews()[0]));
    ui().settle(1);
    auto list = topIs<BusAlarmViewController>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->busAlarmCellViewArray().empty());
    ASSERT_TRUE(ui().screenshot(shot(1)));

    // Add by stop: the bus-line search for stop names.
    ASSERT_TRUE(ui().tapText(Context::current().text("addAlarm")));
    ui().settle(1);
    ASSERT_TRUE(ui().tapText("按站点添加"));
    ui().settle(1);
    auto input = topIs<BuslineInputController>();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->textField()->placeholder, "输入站点名");
    StopSpec found{"体育西路", stop.x, stop.y, {"B1路", "B2路"}};
    server.script(kSearchPath, Answer::map(testing_support::busLineAnswer(
                                   2, 1, {}, {testing_support::stopMap(found)})));
    auto stops = searchFor("体育西路");
    ASSERT_TRUE(stops);
    EXPECT_EQ(server.received(kSearchPath).back().parameter("bty"), "3");
    EXPECT_EQ(stops->type, 1u);
    ASSERT_TRUE(ui().screenshot(shot(2)));

    // The stop chosen: the alarm is added and the list confirms it.
    ASSERT_TRUE(ui().tapText("体育西路"));
    ui().settle(0.1);
    ASSERT_EQ(topIs<BusAlarmViewController>(), list);
    ASSERT_EQ(store.getEntryCount(), 1u);
    auto alarm = store.getEntryWithIndex(0);
    EXPECT_EQ(alarm->alarmDistance, 1000u);
    EXPECT_TRUE(showing("公交闹铃设置成功"));
    ASSERT_EQ(list->busAlarmCellViewArray().size(), 1u);
    auto cell = list->busAlarmCellViewArray()[0];
    EXPECT_TRUE(cell->alarmSwitch()->isOn());
    ASSERT_TRUE(ui().screenshot(shot(3)));
    const kit::Rect switchRect = cell->alarmSwitch()->convertRectTo(cell->alarmSwitch()->bounds(), nullptr);
    const kit::Color onColour = ui().pixel({switchRect.origin.x + 8, switchRect.midY()});
    ui().advance(0.6);
    ui().settle(1);
    EXPECT_FALSE(showing("公交闹铃设置成功"));

    // Still 1,200 m away: nothing. Within 990 m: the alert and its ring.
    world.driver.advance(AlarmTrigger::kCheckInterval);
    EXPECT_TRUE(alarmAlerts().empty());
    EXPECT_EQ(plays(), 0u);
    fixAt(210);
    ASSERT_LT(metresTo(stop), 1000);
    world.driver.advance(AlarmTrigger::kCheckInterval);
    ASSERT_EQ(alarmAlerts().size(), 1u);
    EXPECT_EQ(plays(), 1u);
    const std::string first = alarmAlerts()[0]->message();
    EXPECT_EQ(first.rfind("体育西路还有", 0), 0u);
    ASSERT_TRUE(ui().screenshot(shot(4)));

    // The next fix counts down.
    fixAt(400);
    ASSERT_EQ(alarmAlerts().size(), 1u);
    EXPECT_NE(alarmAlerts()[0]->message(), first);
    EXPECT_EQ(alarmAlerts()[0]->message(), "体育西路还有" + std::to_string(static_cast<int>(metresTo(stop))) +
                                               "米就要到站了，请携带好随身物品准备下车");

    // Closing it switches the alarm off, on screen and on disk.
    ASSERT_TRUE(ui().tapAlertButton(AlarmQueueImp::kCloseButtonTitle));
    ui().settle(1);
    EXPECT_TRUE(alarmAlerts().empty());
    EXPECT_FALSE(alarm->enabled);
    EXPECT_FALSE(cell->alarmSwitch()->isOn());
    EXPECT_FALSE(AlarmManager().getEntryWithIndex(0)->enabled);
    ASSERT_TRUE(ui().screenshot(shot(5)));
    EXPECT_NE(ui().pixel({switchRect.origin.x + 8, switchRect.midY()}), onColour);

    // A second alarm, by its line: the line's stops are offered and one is picked.
    ASSERT_TRUE(ui().tapText(Context::current().text("addAlarm")));
    ui().settle(1);
    ASSERT_TRUE(ui().tapText("按线路添加"));
    ui().settle(1);
    const kit::Point second = stopNorth(2000);
    std::vector<StopSpec> lineStops{{"天河城", second.x, second.y, {"B1路"}}, {"岗顶", stop.x + 0.01, stop.y, {"B1路"}}};
    server.script(kSearchPath, Answer::map(testing_support::busLineAnswer(
                                   1, 1, {testing_support::busLineMap("B1路", 9000, lineStops)})));
    auto lines = searchFor("B1");
    ASSERT_TRUE(lines);
    EXPECT_EQ(server.received(kSearchPath).back().parameter("bty"), "4");
    ASSERT_TRUE(ui().tapText("B1路"));
    ui().settle(1);
    ASSERT_TRUE(lines->stationPicker());
    ASSERT_TRUE(ui().screenshot(shot(6)));
    ASSERT_TRUE(ui().tapText("天河城"));
    ui().settle(1);
    ASSERT_EQ(topIs<BusAlarmViewController>(), list);
    ASSERT_EQ(store.getEntryCount(), 2u);
    while (!ui().alerts().empty()) ui().tapAlertButton(0);

    // In the background the second alarm, in range, gives one notification and is switched off.
    world.driver.enterBackground();
    kit::NotificationCenter::defaultCenter().post("applicationDidEnterBackground");
    EXPECT_FALSE(world.context->alarmTrigger()->timer());
    fixAt(1500);
    fixAt(1510);
    ASSERT_EQ(notifications->presented.size(), 1u);
    EXPECT_NE(notifications->presented[0].alertBody.find("天河城还有"), std::string::npos);
    EXPECT_FALSE(AlarmManager().haveEnabledAlarm());

    // Back in the foreground: one timer checks again.
    world.driver.enterForeground();
    kit::NotificationCenter::defaultCenter().post("applicationWillEnterForeground");
    auto timer = world.context->alarmTrigger()->timer();
    ASSERT_TRUE(timer && timer->isValid());
    ui().settle(1);
    ASSERT_TRUE(ui().screenshot(shot(7)));

    // No row code in the choosing mode: the tapped stop or line becomes the alarm's stop.
    EXPECT_EQ(codes(), (std::vector<std::string>{"TAU", "TU",  "TUE", "TT",  "TTA", "TTC", "TS",  "TSA",
                                                 "TSG", "TO",  "TOC", "TU",  "TUE", "TT",  "TTB", "TTC",
                                                 "TS",  "TSA", "TSG", "TN",  "TNC", "TU"}));
}

}  // namespace
