// The bus alarms' watcher follows the position, and an enabled alarm keeps it followed in the
// background.
#include "tests/support/loopback_hosts.h"
#include "transit/screens/alarms/alarm_trigger.h"

#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/device/scripted_location_provider.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/notification_center.h"
#include "tests/support/temp_dir.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "tests/support/source_paths.h"

namespace {

class AlarmTriggerTest : public ::testing::Test {
protected:
    // Documents go to a temporary folder and resources come from the source tree, so the context
    // can start without installed files.
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
    }
    void TearDown() override { kit::Paths::reset(); }
    // A context with no map or screens, whose location comes from the scripted provider; the test
    // keeps its own handle to that provider to read isUpdating.
    KovraMapInit::Options light() {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.locationProvider = provider;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        return o;
    }
    testing_support::TempDir docs;
    kit::VirtualClock clock;
    std::shared_ptr<kit::ScriptedLocationProvider> provider =
        std::make_shared<kit::ScriptedLocationProvider>();
};

TEST_F(AlarmTriggerTest, EnabledAlarmKeepsTheLocationRunningInTheBackground) {
    // A new context for each case. In the foreground the position is followed either way, and
    // after entering the background it keeps being followed only while an enabled alarm exists.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        KovraMapInit context(light());
        auto alarm = AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>("东单", kit::Point{116.42f, 39.91f}));
        alarm->enabled = enabled;
        context.alarmManager()->addEntry(alarm);
        // Lets the watcher react to the added alarm before the provider is checked.
        clock.runUntilIdle();
        ASSERT_TRUE(provider->isUpdating());
        context.locationManager()->setStateForAppEnterBackground();
        EXPECT_EQ(provider->isUpdating(), enabled);
    }
}

}  // namespace
