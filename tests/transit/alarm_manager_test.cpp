// Bus alarms: saved and read back; enabled ones keep the position watched.
#include "transit/stores/alarm_manager.h"

#include <gtest/gtest.h>

#include "kit/base/paths.h"
#include "transit/records/alarm_entry.h"
#include "tests/support/temp_dir.h"

namespace {

// Points the documents directory at a new temporary folder, so each test starts with no alarm file
// and writes nowhere else.
class AlarmManagerTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Paths::setDocuments(docs.path()); }
    void TearDown() override { kit::Paths::reset(); }
    testing_support::TempDir docs;
};

TEST_F(AlarmManagerTest, SavesAndReadsBackTheListAndItsEnabledAlarms) {
    AlarmManager manager;
    EXPECT_FALSE(manager.haveEnabledAlarm());
    auto west = AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>("西单", kit::Point{116.37f, 39.91f}));
    // Switched off so that a list holding only disabled alarms reports none enabled; the second
    // alarm is left as the default makes it, which the next check shows is enabled.
    west->enabled = false;
    manager.addEntry(west);
    EXPECT_FALSE(manager.haveEnabledAlarm());
    manager.addEntry(AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>("东单", kit::Point{116.42f, 39.91f})));
    EXPECT_TRUE(manager.haveEnabledAlarm());
    ASSERT_TRUE(manager.save());

    // A second manager reads back what save wrote, in the order the entries were added.
    AlarmManager again;
    ASSERT_EQ(again.getEntryCount(), 2u);
    EXPECT_EQ(again.getEntryWithIndex(0)->station->name, "西单");
    EXPECT_FLOAT_EQ(again.getEntryWithIndex(1)->station->latlon.x, 116.42f);
    EXPECT_TRUE(again.haveEnabledAlarm());
}

TEST_F(AlarmManagerTest, DamagedFileGivesAnEmptyListThatSavesCleanly) {
    // A truncated plist; loading it must give an empty list rather than fail, and saving over it
    // must work.
    kit::writeFileAtomically(AlarmManager::filePath(), std::string_view("<plist><array><dict>"));
    AlarmManager manager;
    EXPECT_EQ(manager.getEntryCount(), 0u);
    EXPECT_TRUE(manager.save());
    EXPECT_EQ(AlarmManager().getEntryCount(), 0u);
}

}  // namespace
