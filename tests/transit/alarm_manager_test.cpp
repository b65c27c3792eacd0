// Bus alarms: saved and read back; enabled ones keep the position watched.
#include "transit/alarm_manager.h"

#include <gtest/gtest.h>

#include "kit/base/paths.h"
#include "tests/support/temp_dir.h"

namespace {

class AlarmManagerTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Paths::setDocuments(docs.path()); }
    void TearDown() override { kit::Paths::reset(); }
    testing_support::TempDir docs;
};

TEST_F(AlarmManagerTest, SavesAndReadsBackTheListAndItsEnabledAlarms) {
    AlarmManager manager;
    EXPECT_FALSE(manager.haveEnabledAlarm());
    manager.alarms().push_back({"西单", 116.37, 39.91, false});
    EXPECT_FALSE(manager.haveEnabledAlarm());
    manager.alarms().push_back({"东单", 116.42, 39.91, true});
    EXPECT_TRUE(manager.haveEnabledAlarm());
    ASSERT_TRUE(manager.save());

    AlarmManager again;
    ASSERT_EQ(again.alarms().size(), 2u);
    EXPECT_EQ(again.alarms()[0].stationName, "西单");
    EXPECT_DOUBLE_EQ(again.alarms()[1].longitude, 116.42);
    EXPECT_TRUE(again.haveEnabledAlarm());
}

TEST_F(AlarmManagerTest, DamagedFileGivesAnEmptyListThatSavesCleanly) {
    kit::writeFileAtomically(AlarmManager::filePath(), std::string_view("<plist><array><dict>"));
    AlarmManager manager;
    EXPECT_TRUE(manager.alarms().empty());
    EXPECT_TRUE(manager.save());
    EXPECT_TRUE(AlarmManager().alarms().empty());
}

}  // namespace
