// State changes: background and foreground, the log upload interval, the new-day check, bus
// alarm notifications.
#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/window.h"
#include "tests/app/app_delegate_support.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"

namespace {

using namespace app_test;

using Calls = std::vector<std::string>;

TEST_F(AppDelegateTest, BackgroundSavesInOrderAndUploadsOnlyAfterMoreThan120WholeSeconds) {
    auto d = start();
    std::vector<std::string> posted;
    auto observer = kit::NotificationCenter::defaultCenter().addObserver(
        "applicationDidEnterBackground", [&](const kit::Notification& n) { posted.push_back(n.name); });
    d->context()->openMethods = 3;
    clock.advance(120.9);
    services->calls.clear();
    d->applicationDidEnterBackground();
    EXPECT_EQ(services->calls, (Calls{"record EFB", "marker 1", "location background",
                                      "undownloaded cities", "subway cancel"}));
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_TRUE(d->recordEnterForeground);
    EXPECT_EQ(d->context()->openMethods, 1u);
    EXPECT_TRUE(std::filesystem::exists(docs / "alarmDataFile"));

    services->calls.clear();
    d->applicationWillEnterForeground();
    EXPECT_EQ(services->calls, (Calls{"location foreground", "truncate", "record EFA"}));

    // The interval counts in whole seconds from the start or the last upload.
    clock.advance(100);
    d->applicationDidEnterBackground();
    EXPECT_EQ(services->count("upload"), 1);
    EXPECT_FALSE(d->recordEnterForeground);
    services->calls.clear();
    d->applicationWillEnterForeground();
    EXPECT_EQ(services->calls, (Calls{"location foreground"}));
    clock.advance(120);
    d->applicationDidEnterBackground();
    EXPECT_EQ(services->count("upload"), 0);
}

TEST_F(AppDelegateTest, UploadBoundaryIsWholeSeconds) {
    for (double seconds : {121.0, 120.0, 120.9}) {  // 121 first: exact sums on the clock
        SCOPED_TRACE(seconds);
        services->calls.clear();
        auto d = start();
        clock.advance(seconds);
        d->applicationDidEnterBackground();
        EXPECT_EQ(services->count("upload"), seconds >= 121 ? 1 : 0);
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, UploadSwitchOffNeverUploadsAndTheExitMarkerIsRemovedAgain) {
    services->switchValue = "off";
    auto d = start();
    clock.advance(500);
    d->applicationDidEnterBackground();
    EXPECT_EQ(services->count("upload"), 0);
    EXPECT_TRUE(d->recordEnterForeground);
    d->applicationWillEnterForeground();
    EXPECT_EQ(services->count("truncate"), 1);
    EXPECT_EQ(services->count("record EFA"), 1);

    services->switchValue = "on";
    d->applicationDidEnterBackground();
    EXPECT_EQ(services->count("upload"), 1);
}

TEST_F(AppDelegateTest, NewDayBeginsOnceAtFourInTheMorning) {
    auto d = start();  // logged in at 03:00
    struct Step {
        const char* wallTime;
        int newDays;
    };
    for (const Step& s : {Step{"2014-12-11 03:59:59", 0}, Step{"2014-12-11 04:00:00", 1},
                          Step{"2014-12-11 04:00:01", 1}, Step{"2014-12-11 23:59:59", 1},
                          Step{"2014-12-12 03:59:59", 1}, Step{"2014-12-12 04:00:00", 2},
                          Step{"2014-12-12 18:00:00", 2}}) {
        SCOPED_TRACE(s.wallTime);
        setWallTime(s.wallTime);
        d->shouldLogin();
        EXPECT_EQ(services->count("newDay"), s.newDays);
        EXPECT_EQ(services->count("logIn"), s.newDays);
    }
    EXPECT_EQ(kit::formatDate(d->loginTime, kFormat), "2014-12-12 04:00:00");
}

TEST_F(AppDelegateTest, ForegroundRunsTheNewDayCheck) {
    auto d = start();
    setWallTime("2014-12-11 04:30:00");
    d->applicationWillEnterForeground();
    EXPECT_EQ(services->count("newDay"), 1);
}

TEST_F(AppDelegateTest, BusAlarmNotificationPushesTheScreenOnceThenPopsBackToIt) {
    AppDelegate::LaunchOptions fromNotification;
    fromNotification.localNotification = true;
    auto d = start(fromNotification);
    EXPECT_FALSE(d->needPushBusAlarmControllerWhenLanch);
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(d->window()->rootViewController());
    ASSERT_TRUE(navigation);
    auto alarms = d->context()->busAlarmViewController();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController(), alarms);
    EXPECT_TRUE(alarms->hidesBottomBarWhenPushed);
    EXPECT_EQ(notifications->cancelAllCalls, 1);

    navigation->pushViewController(std::make_shared<kit::ViewController>(), false);
    clock.runUntilIdle();
    kit::LocalNotification arriving;
    arriving.fireDate = clock.now();
    arriving.alertBody = "arriving";
    notifications->schedule(arriving);
    notifications->onReceive = [&](const kit::LocalNotification& n) {
        d->applicationDidReceiveLocalNotification(n);
    };
    notifications->fireDue(clock.now());
    clock.runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController(), alarms);
    EXPECT_EQ(notifications->cancelAllCalls, 2);
}

TEST_F(AppDelegateTest, ResignAndBecomeActiveStopAndResumeDrawing) {
    struct DrawingServices : RecordingServices {
        KovraMapInit::Callbacks callbacks() override {
            KovraMapInit::Callbacks c = RecordingServices::callbacks();
            c.clearTileImageMemoryCache = [this] { calls.push_back("clear tiles"); };
            c.drawOff = [this] { calls.push_back("draw off"); };
            c.drawOn = [this] { calls.push_back("draw on"); };
            return c;
        }
    };
    auto drawing = std::make_shared<DrawingServices>();
    services = drawing;
    auto d = start();
    drawing->calls.clear();
    kit::Application::shared().setDelegate(d);
    kit::Application::shared().enterBackground();
    kit::Application::shared().enterForeground();
    EXPECT_EQ(drawing->calls.front(), "clear tiles");
    EXPECT_EQ(drawing->calls[1], "draw off");
    EXPECT_EQ(drawing->calls.back(), "draw on");
    d->applicationWillTerminate();
    EXPECT_GE(notifications->cancelAllCalls, 1);
}

}  // namespace
