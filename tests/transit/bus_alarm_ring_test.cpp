// Bus alarms ring when the device comes nearer to their stop than their distance: one alert at a
// time in the foreground, one notification each in the background, then switched off and saved.
#include <gtest/gtest.h>

#include <cmath>

#include "app/app_delegate.h"
#include "context/auxiliary_func.h"
#include "kit/device/local_notifications.h"
#include "kit/device/system_sounds.h"
#include "kit/runloop/notification_center.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "tests/support/map_screen_world.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/alarms/alarm_trigger.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_queue_imp.h"

namespace {

using testing_support::MapScreenWorld;

class BusAlarmRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDelegate::Environment environment;
        environment.sounds = sounds;
        environment.notifications = notifications;
        standIns.emplace(environment);
        // Each closed entry posted is collected; `closed` keeps the observer token alive for the
        // fixture's life.
        closed = kit::NotificationCenter::defaultCenter().addObserver(
            AlarmQueueImp::kCloseAlarmNotification,
            [this](const kit::Notification& n) { closedEntries.push_back(n.object.object<AlarmEntry>()); });
        // A positive x after the fix shows a real position rather than the (-1, -1) or (0, 0)
        // markers.
        world.fix(113.30, 23.12);
        here = world.context->locationManager()->location();
        ASSERT_GT(here.x, 0);
    }
    void TearDown() override {
        standIns.reset();
    }

    AlarmTrigger& trigger() { return *world.context->alarmTrigger(); }
    AlarmManager& store() { return *world.context->alarmManager(); }
    std::shared_ptr<AlarmQueueImp> queue() { return std::dynamic_pointer_cast<AlarmQueueImp>(trigger().queue()); }

    // A station `metres` north of the current position.
    kit::Point north(double metres) const { return {here.x, static_cast<float>(here.y + metres / 110574.0)}; }
    double distanceTo(kit::Point p) const { return AuxiliaryFunc::distanceFromLocation({here.x, here.y}, p); }

    std::shared_ptr<AlarmEntry> addAlarm(const std::string& name, double metresAway, uint32_t alarmDistance) {
        auto entry = AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>(name, north(metresAway)));
        entry->alarmDistance = alarmDistance;
        store().addEntry(entry);
        return entry;
    }
    // One tick advances the clock by one check interval of the trigger.
    void tick() { world.driver.advance(AlarmTrigger::kCheckInterval); }
    // Alarm alerts are picked out by their title; other alerts are ignored.
    std::vector<std::shared_ptr<kit::AlertView>> alarmAlerts() {
        std::vector<std::shared_ptr<kit::AlertView>> found;
        for (const auto& a : world.driver.alerts())
            if (a->title() == AlarmQueueImp::kAlertTitle) found.push_back(a);
        return found;
    }
    size_t plays() const {
        size_t n = 0;
        // Only log lines starting "play " count as rings.
        for (const auto& line : sounds->log) n += line.rfind("play ", 0) == 0;
        return n;
    }
    // The driver changes state and the app notification is posted as well, since the trigger
    // reacts to the notification.
    void enterBackground() {
        world.driver.enterBackground();
        kit::NotificationCenter::defaultCenter().post("applicationDidEnterBackground");
    }
    void enterForeground() {
        world.driver.enterForeground();
        kit::NotificationCenter::defaultCenter().post("applicationWillEnterForeground");
    }

    MapScreenWorld world;
    MapPoint here;
    std::shared_ptr<kit::RecordingSystemSounds> sounds = std::make_shared<kit::RecordingSystemSounds>();
    std::shared_ptr<kit::RecordingLocalNotifications> notifications =
        std::make_shared<kit::RecordingLocalNotifications>();
    std::optional<AppDelegate::StandIns> standIns;
    std::shared_ptr<void> closed;
    std::vector<std::shared_ptr<AlarmEntry>> closedEntries;
};

// Example: if d is 987.4, a distance of 987 does not ring, since d is not below it, and 988 does;
// the message shows d truncated to 987.
TEST_F(BusAlarmRingTest, RingsOnlyStrictlyInsideTheDistance) {
    auto entry = addAlarm("体育西路", 990, 1000);
    const double d = distanceTo(entry->station->latlon);
    entry->alarmDistance = static_cast<uint32_t>(std::floor(d));  // the distance is not below it
    tick();
    // When nothing is in range, no queue is created.
    EXPECT_FALSE(trigger().queue());
    EXPECT_TRUE(alarmAlerts().empty());
    entry->alarmDistance = static_cast<uint32_t>(std::ceil(d));  // a metre more: inside
    tick();
    ASSERT_EQ(alarmAlerts().size(), 1u);
    EXPECT_EQ(alarmAlerts()[0]->message(),
              "体育西路还有" + std::to_string(static_cast<int>(d)) + "米就要到站了，请携带好随身物品准备下车");
    EXPECT_EQ(plays(), 1u);
    ASSERT_FALSE(sounds->log.empty());
    // The default tone 0 is what plays.
    EXPECT_NE(sounds->log.front().find("火车过道.wav"), std::string::npos);
}

// Both the reset (-1, -1) and the denied failure (0, 0) are rejected, though the alarm is 10 m
// away inside 2500.
TEST_F(BusAlarmRingTest, NoFixOrAFailedFixRingsNothing) {
    addAlarm("体育西路", 10, 2500);
    for (MapPoint position : {MapPoint{-1, -1}, MapPoint{0, 0}}) {
        SCOPED_TRACE(position.x);
        if (position.x == 0) {
            world.location->deliverFailure(kit::LocationErrorCode::Denied);
        } else {
            world.context->locationManager()->resetLocationManager();
        }
        ASSERT_EQ(world.context->locationManager()->location().x, position.x);
        tick();
        EXPECT_FALSE(trigger().queue());
    }
}

TEST_F(BusAlarmRingTest, AnAlarmInRangeIsHeldOnceAndTwoRingInTurn) {
    auto first = addAlarm("体育西路", 100, 1000);
    auto second = addAlarm("石牌桥", 200, 1000);
    // Three checks in range still hold each alarm once, in the order added, and only the first is
    // shown and rung.
    for (int i = 0; i < 3; ++i) tick();
    auto q = queue();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->needAlertAlarmQueue(), (std::vector<std::shared_ptr<AlarmEntry>>{first, second}));
    ASSERT_EQ(alarmAlerts().size(), 1u);
    EXPECT_EQ(q->showingAlarm(), first);
    EXPECT_EQ(plays(), 1u);

    // Closing switches the first off, posts it as closed, shows the second with its own ring and
    // saves the store.
    ASSERT_TRUE(world.driver.tapAlertButton(AlarmQueueImp::kCloseButtonTitle));
    EXPECT_FALSE(first->enabled);
    EXPECT_EQ(closedEntries, std::vector<std::shared_ptr<AlarmEntry>>{first});
    EXPECT_EQ(q->showingAlarm(), second);
    EXPECT_EQ(alarmAlerts().size(), 1u);
    EXPECT_EQ(plays(), 2u);
    EXPECT_FALSE(AlarmManager().getEntryWithIndex(0)->enabled);  // saved

    // Closing the last leaves no alert, stops the tone and empties the queue.
    ASSERT_TRUE(world.driver.tapAlertButton(AlarmQueueImp::kCloseButtonTitle));
    EXPECT_TRUE(alarmAlerts().empty());
    EXPECT_EQ(AlarmEntry::currentSoundId(), 0u);
    EXPECT_TRUE(q->needAlertAlarmQueue().empty());
}

TEST_F(BusAlarmRingTest, AWaitingAlarmSwitchedOffOrDeletedIsDroppedWithoutARing) {
    // Each pass removes both alarms at its end, so the second pass starts from an empty store.
    for (bool deleteIt : {false, true}) {
        SCOPED_TRACE(deleteIt);
        auto first = addAlarm("体育西路", 100, 1000);
        auto second = addAlarm("石牌桥", 200, 1000);
        tick();
        const size_t playsBefore = plays();
        if (deleteIt) {
            store().removeEntry(second);
        } else {
            second->enabled = false;
        }
        // Closing the first finds the second off or gone, so it is dropped without an alert or a
        // ring.
        ASSERT_TRUE(world.driver.tapAlertButton(AlarmQueueImp::kCloseButtonTitle));
        EXPECT_TRUE(alarmAlerts().empty());
        EXPECT_EQ(plays(), playsBefore);
        EXPECT_TRUE(queue()->needAlertAlarmQueue().empty());
        store().removeEntry(first);
        store().removeEntry(second);
    }
}

TEST_F(BusAlarmRingTest, TheOpenAlertCountsDownWithEveryFix) {
    auto entry = addAlarm("体育西路", 900, 1000);
    tick();
    ASSERT_EQ(alarmAlerts().size(), 1u);
    const std::string before = alarmAlerts()[0]->message();
    // A new fix rewrites the open alert's message; `here` is refreshed so distanceTo measures from
    // the new position.
    world.fix(113.30, 23.1235);
    here = world.context->locationManager()->location();
    const std::string after = alarmAlerts()[0]->message();
    EXPECT_NE(before, after);
    EXPECT_EQ(after, "体育西路还有" + std::to_string(static_cast<int>(distanceTo(entry->station->latlon))) +
                         "米就要到站了，请携带好随身物品准备下车");
}

TEST_F(BusAlarmRingTest, InTheBackgroundEachAlarmGivesOneNotificationAndIsSwitchedOff) {
    auto first = addAlarm("体育西路", 100, 1000);
    first->soundIndex = 3;
    auto damaged = addAlarm("石牌桥", 200, 1000);
    // Index 99 is past the six tones, so tone 0's file is used for the notification.
    damaged->soundIndex = 99;  // a damaged store: the first ring stands in
    enterBackground();
    // In the background there is no timer; the fix itself drives the rings.
    EXPECT_FALSE(trigger().timer());
    world.fix(113.30, 23.1201);
    ASSERT_EQ(notifications->presented.size(), 2u);
    // Tone 3's file and tone 0's file, one notification per alarm.
    EXPECT_EQ(notifications->presented[0].soundName, "雷声.wav");
    EXPECT_EQ(notifications->presented[1].soundName, "火车过道.wav");
    EXPECT_NE(notifications->presented[0].alertBody.find("体育西路还有"), std::string::npos);
    EXPECT_FALSE(first->enabled);
    EXPECT_FALSE(damaged->enabled);
    EXPECT_EQ(closedEntries.size(), 2u);
    EXPECT_FALSE(AlarmManager().haveEnabledAlarm());
    EXPECT_TRUE(alarmAlerts().empty());

    // Nothing enabled is left: the next fix stops locating.
    ASSERT_TRUE(world.location->isUpdating());
    world.fix(113.30, 23.1202);
    EXPECT_EQ(notifications->presented.size(), 2u);
    EXPECT_FALSE(world.location->isUpdating());
}

TEST_F(BusAlarmRingTest, BackgroundAndForegroundLeaveOneTimer) {
    // The trigger has a valid timer from the start, in the foreground.
    auto timer = trigger().timer();
    ASSERT_TRUE(timer && timer->isValid());
    enterBackground();
    EXPECT_FALSE(trigger().timer());
    EXPECT_FALSE(timer->isValid());
    enterForeground();
    auto first = trigger().timer();
    ASSERT_TRUE(first && first->isValid());
    // Each return to the foreground invalidates the old timer and makes a new one, so only one is
    // ever valid.
    enterForeground();  // a second return replaces the timer rather than adding one
    EXPECT_FALSE(first->isValid());
    ASSERT_TRUE(trigger().timer());
    EXPECT_TRUE(trigger().timer()->isValid());
}

TEST_F(BusAlarmRingTest, TheEntryIdOpensItsAlertWhenItWaits) {
    // With no queue yet, this shows nothing.
    trigger().showAlertViewIfNesessary();  // no queue yet: nothing
    auto first = addAlarm("体育西路", 100, 1000);
    auto second = addAlarm("石牌桥", 200, 1000);
    tick();
    ASSERT_TRUE(world.driver.tapAlertButton(AlarmQueueImp::kCloseButtonTitle));
    EXPECT_EQ(queue()->showingAlarm(), second);
    // The second alarm is already showing, so asking for it by id adds no second alert.
    trigger().showAlertViewWithEntryId(*second->getId());  // already showing: nothing more
    EXPECT_EQ(alarmAlerts().size(), 1u);
}

}  // namespace
