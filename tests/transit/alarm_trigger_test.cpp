// The bus alarms' watcher follows the position, and an enabled alarm keeps it followed in the
// background.
#include "transit/alarm_trigger.h"

#include <gtest/gtest.h>

#include "app/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/device/scripted_location_provider.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/notification_center.h"
#include "tests/support/temp_dir.h"
#include "transit/alarm_manager.h"

namespace {

class AlarmTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(KOVRA_SOURCE_RESOURCES);
    }
    void TearDown() override { kit::Paths::reset(); }
    KovraMapInit::Options light() {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.locationProvider = provider;
        return o;
    }
    testing_support::TempDir docs;
    kit::VirtualClock clock;
    std::shared_ptr<kit::ScriptedLocationProvider> provider =
        std::make_shared<kit::ScriptedLocationProvider>();
};

TEST_F(AlarmTriggerTest, FollowsUpdatesAndFailures) {
    KovraMapInit context(light());
    auto trigger = context.alarmTrigger();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post(LocationManager::kLocationUpdate, kit::Value(kit::Point{116.4f, 39.9f}));
    ASSERT_TRUE(trigger->lastLocation());
    EXPECT_FLOAT_EQ(trigger->lastLocation()->x, 116.4f);
    center.post(LocationManager::kLocationFail);
    EXPECT_FALSE(trigger->lastLocation());
}

TEST_F(AlarmTriggerTest, EnabledAlarmKeepsTheLocationRunningInTheBackground) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        KovraMapInit context(light());
        context.alarmManager()->alarms().push_back({"东单", 116.42, 39.91, enabled});
        clock.runUntilIdle();
        ASSERT_TRUE(provider->isUpdating());
        context.locationManager()->setStateForAppEnterBackground();
        EXPECT_EQ(provider->isUpdating(), enabled);
    }
}

}  // namespace
