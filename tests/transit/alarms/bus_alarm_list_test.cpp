// The alarm list screen: rows newest first, deleting, switching with and without a position,
// distance and tone edits kept, the confirmation after adding, and alarms closed elsewhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_delegate.h"
#include "kit/device/system_sounds.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/switch_control.h"
#include "kit/ui/containers/table_view.h"
#include "tests/transit/alarms/bus_alarm_world.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_queue_imp.h"
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"
#include "transit/screens/alarms/bus_alarm_cell_view.h"
#include "transit/screens/alarms/system_alarm_list_view.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "context/context.h"

namespace {

// Alarms are added through the context's own AlarmManager, the one the list screen reads.
class BusAlarmListTest : public transit_testing::BusAlarmWorld {
protected:
    AlarmManager& store() { return *world.context->alarmManager(); }
    // Each name used is different, so the same-name replacement never joins two of these alarms.
    std::shared_ptr<AlarmEntry> add(const std::string& name, float lon = 113.30f) {
        auto e = AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>(name, kit::Point{lon, 23.13f}));
        store().addEntry(e);
        return e;
    }
    // The list pushed over a plain first screen, as the route search or More screen does.
    BusAlarmViewController& open(double settle = 1) {
        list = world.context->busAlarmViewController();
        if (!nav) {
            nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
            world.driver.setRoot(nav);
        }
        nav->pushViewController(list, false);
        world.driver.settle(settle);
        return *list;
    }
    // Popping the list is what saves its distance, tone and switch edits.
    void leave() {
        nav->popViewController(false);
        world.driver.settle(1);
    }
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> titles;
        for (const auto& cell : list->busAlarmCellViewArray()) titles.push_back(cell->titleLabel()->text);
        return titles;
    }
    // at() throws on a missing row instead of reading past the cells.
    BusAlarmCellView& row(size_t r) { return *list->busAlarmCellViewArray().at(r); }
    // Only a visible alert with exactly this message counts.
    bool alertShowing(const std::string& message) const {
        for (const auto& a : world.driver.alerts())
            if (a->isVisible() && a->message() == message) return true;
        return false;
    }

    std::shared_ptr<BusAlarmViewController> list;
    std::shared_ptr<kit::NavigationController> nav;
};

// A, B and C are added in that order and shown as C, B, A; each cell's tag is its row number.
TEST_F(BusAlarmListTest, RowsShowTheNewestFirstAndDeletingTheMiddleRenumbersTheRest) {
    auto a = add("A站", 113.30f), b = add("B站", 113.31f), c = add("C站", 113.32f);
    open();
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"C站", "B站", "A站"}));
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(row(r).tag, static_cast<int>(r));
    EXPECT_EQ(list->cellViewDataSource()->cellCount(), 3u);
    EXPECT_FALSE(list->baseTableView->hidden);
    EXPECT_TRUE(list->emptyView()->hidden);

    // "cancel" keeps it; "ok" deletes B.
    for (const int button : {0, 1}) {
        ASSERT_TRUE(world.driver.tap(*row(1).alarmDeleteButton()));
        ASSERT_TRUE(alertShowing("确定要删除此闹铃吗？"));
        ASSERT_TRUE(world.driver.tapAlertButton(button));
        world.driver.settle(1);
    }
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"C站", "A站"}));
    // After the deletion, A's cell moves from row 2 to row 1 and is retagged to match.
    EXPECT_EQ(row(1).tag, 1);
    EXPECT_EQ(store().getEntryCount(), 2u);
    EXPECT_EQ(store().indexOfEntry(b), AlarmManager::kNotFound);
    // A fresh manager reads the file, so the deletion is already saved.
    EXPECT_EQ(AlarmManager().getEntryCount(), 2u);  // deleting saves
    // The context keeps weak references to its alerts, and the answered delete confirmations are
    // no longer listed.
    for (const auto& listed : world.context->alertViewArray())  // answered alerts leave the list
        if (auto alert = std::dynamic_pointer_cast<kit::AlertView>(listed.lock())) {
            EXPECT_NE(alert->message(), "确定要删除此闹铃吗？");
        }

    // The former last row now answers for A: its distance choice reaches A.
    list->cellViewChooseDistanceWithIndex(row(1), 4);
    EXPECT_EQ(a->alarmDistance, 2500u);
    EXPECT_EQ(c->alarmDistance, 1000u);
}

// With no alarms the table is hidden and the empty view with its two lines shows.
TEST_F(BusAlarmListTest, NoAlarmsShowsTheEmptyViewAndDeletingTheLastSwitchesToItAtOnce) {
    open();
    EXPECT_TRUE(list->baseTableView->hidden);
    EXPECT_FALSE(list->emptyView()->hidden);
    EXPECT_TRUE(world.driver.findText("公交闹铃为空"));
    EXPECT_TRUE(world.driver.findText("点击右上角添加闹铃按钮去添加"));
    leave();

    add("A站");
    open();
    EXPECT_FALSE(world.driver.findText("公交闹铃为空"));
    // Confirming the only deletion switches to the empty view at once, with no need to reopen the
    // screen.
    ASSERT_TRUE(world.driver.tap(*row(0).alarmDeleteButton()));
    ASSERT_TRUE(world.driver.tapAlertButton(1));
    world.driver.settle(1);
    EXPECT_TRUE(list->busAlarmCellViewArray().empty());
    EXPECT_TRUE(list->baseTableView->hidden);
    EXPECT_TRUE(world.driver.findText("公交闹铃为空"));
    EXPECT_EQ(AlarmManager().getEntryCount(), 0u);
}

TEST_F(BusAlarmListTest, SwitchingOnNeedsAPositionAndSwitchingOffNeverDoes) {
    struct Case {
        const char* where;
        // The location manager reports (-1, -1) before any fix and (0, 0) after
        // setLocationFailState; neither counts as a position.
        int position;  // 0 no fix yet (-1, -1), 1 a failed location (0, 0), 2 a fix
        bool turnsOn;
    };
    const Case cases[] = {{"no fix yet", 0, false}, {"location failed", 1, false}, {"a fix", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto alarm = add(std::string("站") + c.where);
        alarm->enabled = false;
        if (c.position == 1) world.context->locationManager()->setLocationFailState();
        if (c.position == 2) world.fix(113.30, 23.12);
        open();
        BusAlarmCellView& cell = row(0);
        ASSERT_FALSE(cell.alarmSwitch()->isOn());
        ASSERT_TRUE(world.driver.tap(*cell.alarmSwitch()));
        world.driver.settle(1);
        // Without a position the tap leaves the alarm off, the switch springs back and the
        // location help appears; it is dismissed so the next case starts clean.
        EXPECT_EQ(alarm->enabled, c.turnsOn);
        EXPECT_EQ(cell.alarmSwitch()->isOn(), c.turnsOn);
        if (!c.turnsOn) {
            EXPECT_TRUE(world.context->locationManager()->locationHelp()->isVisible());
            world.context->locationManager()->locationHelp()->dismissWithClickedButtonIndex(0, false);
            world.driver.settle(1);
        }

        // Off always works, whatever the position.
        alarm->enabled = true;
        cell.updateSwitch();
        ASSERT_TRUE(world.driver.tap(*cell.alarmSwitch()));
        world.driver.settle(1);
        EXPECT_FALSE(alarm->enabled);
        EXPECT_FALSE(cell.alarmSwitch()->isOn());
        // Leaving and removing the alarm means the next case's row 0 is its own alarm.
        leave();
        store().removeEntry(alarm);
    }
}

TEST_F(BusAlarmListTest, DistanceToneAndSwitchEditsAreSavedWhenTheScreenGoes) {
    world.fix(113.30, 23.12);
    add("A站");
    open();
    BusAlarmCellView& cell = row(0);
    ASSERT_TRUE(world.driver.tap(*cell.alarmDistanceButton()));
    world.driver.settle(1);
    // Row 2 of the distance picker is 1500.
    ASSERT_TRUE(tapPickerRow(*cell.picker(), 2));
    world.driver.settle(1);
    ASSERT_TRUE(world.driver.tap(*cell.alarmRingButton()));
    world.driver.settle(1);
    // Picking tone row 3 plays a preview of it.
    ASSERT_TRUE(tapPickerRow(*cell.picker(), 3));  // a preview plays
    EXPECT_NE(AlarmEntry::currentSoundId(), 0u);
    // OK stops the preview and keeps tone 3 for the alarm.
    ASSERT_TRUE(world.driver.tap(*std::dynamic_pointer_cast<SystemAlarmListView>(cell.picker())->okButton()));
    world.driver.settle(1);
    EXPECT_EQ(AlarmEntry::currentSoundId(), 0u);  // ok stops it
    // The alarm was on and there is a fix, so this tap turns it off.
    ASSERT_TRUE(world.driver.tap(*cell.alarmSwitch()));
    world.driver.settle(1);

    // Before leaving, the file still has the default 1000.
    EXPECT_EQ(AlarmManager().getEntryWithIndex(0)->alarmDistance, 1000u);  // not yet on disk
    leave();
    auto saved = AlarmManager().getEntryWithIndex(0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->alarmDistance, 1500u);
    EXPECT_EQ(saved->soundIndex, 3u);
    EXPECT_FALSE(saved->enabled);
}

TEST_F(BusAlarmListTest, ChoicesOutsideTheTablesOrForRowsPastTheAlarmsAreIgnored) {
    auto a = add("A站");
    open();
    BusAlarmCellView& cell = row(0);
    struct Case {
        int tag;
        unsigned index;
    };
    // Indexes 5 and 99 are past the five distances; tags 1 and -1 point at no alarm.
    for (const Case& c : {Case{0, 5}, Case{0, 99}, Case{1, 0}, Case{-1, 0}}) {
        cell.tag = c.tag;
        list->cellViewChooseDistanceWithIndex(cell, c.index);
        // Index 5 would be a real tone, so it is moved to 6; index 99 is already past the six
        // tones.
        list->cellViewChooseSoundOKWithIndex(cell, c.index + (c.index == 5 ? 1 : 0));
        // The switch is tried only with bad tags, since switching off a real row always works.
        if (c.tag != 0) list->cellViewSwitchSetOn(cell, false);
        // 6 plus any index is at least 6, past the last tone, so no preview starts.
        list->cellViewChooseSoundWithIndex(cell, 6 + c.index);  // a preview outside the tones plays nothing
        EXPECT_EQ(AlarmEntry::currentSoundId(), 0u);
        EXPECT_EQ(a->alarmDistance, 1000u);
        EXPECT_EQ(a->soundIndex, 0u);
        EXPECT_TRUE(a->enabled);
    }
    EXPECT_EQ(sounds->liveSounds(), 0u);
}

TEST_F(BusAlarmListTest, TheConfirmationAfterAddingGoesByItselfAfterHalfASecondOnce) {
    add("A站");
    list = world.context->busAlarmViewController();
    // The flag is set before the push; showing the confirmation clears it so it appears only once.
    list->setAlarmAddedJustNow(true);
    open(0.1);
    EXPECT_TRUE(alertShowing("公交闹铃设置成功"));
    EXPECT_FALSE(list->alarmAddedJustNow());
    // At 0.45 s the confirmation is still up; 0.1 s later it has gone by itself.
    world.driver.advance(0.45);
    EXPECT_TRUE(alertShowing("公交闹铃设置成功"));
    world.driver.advance(0.1);
    world.driver.settle(1);
    EXPECT_FALSE(alertShowing("公交闹铃设置成功"));
    leave();
    // Opening again shows no confirmation because the flag was cleared.
    open();
    EXPECT_FALSE(alertShowing("公交闹铃设置成功"));
    std::vector<std::string> listCodes;
    // Of the recorded codes starting "TU", the first opening gave "TU" and "TUE", and the second
    // gave another "TU".
    for (const auto& code : world.services->records)
        if (code.rfind("TU", 0) == 0) listCodes.push_back(code);
    EXPECT_EQ(listCodes, (std::vector<std::string>{"TU", "TUE", "TU"}));
}

TEST_F(BusAlarmListTest, AnAlarmClosedByTheQueueTurnsItsSwitchOffWithoutARebuild) {
    world.fix(113.30, 23.12);
    auto a = add("A站"), b = add("B站", 113.31f);
    open();
    // The cell objects are kept so they can be compared afterwards to prove they were not rebuilt.
    auto cellsBefore = list->busAlarmCellViewArray();
    // Row 1 is A, the older of the two.
    ASSERT_TRUE(row(1).alarmSwitch()->isOn());
    a->enabled = false;
    // The close notification carries the entry; the list turns off only that entry's switch.
    kit::NotificationCenter::defaultCenter().post(AlarmQueueImp::kCloseAlarmNotification, kit::Value(a));
    world.driver.settle(1);
    EXPECT_FALSE(row(1).alarmSwitch()->isOn());
    EXPECT_TRUE(row(0).alarmSwitch()->isOn());
    EXPECT_EQ(list->busAlarmCellViewArray(), cellsBefore);

    // An alarm no longer stored changes nothing.
    auto gone = AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>("X", kit::Point{1, 1}));
    // An entry the store does not hold matches no row, so every switch stays as it was.
    kit::NotificationCenter::defaultCenter().post(AlarmQueueImp::kCloseAlarmNotification, kit::Value(gone));
    EXPECT_TRUE(row(0).alarmSwitch()->isOn());
}

// The title and the add button come from the context's texts; tapping it pushes the add screen.
TEST_F(BusAlarmListTest, TheRightButtonOpensTheAddScreen) {
    open();
    EXPECT_EQ(list->titleLabel()->text, Context::current().text("setBusAlarm"));
    ASSERT_TRUE(world.driver.tapText(Context::current().text("addAlarm")));
    world.driver.settle(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<BusAlarmAddViewController>(nav->topViewController()));
}

}  // namespace
