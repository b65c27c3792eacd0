// The bus-alarm cell with its distance and ring pickers, and the add-alarm screen.
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/device/system_sounds.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/switch_control.h"
#include "tests/transit/alarms/bus_alarm_world.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"
#include "transit/screens/alarms/bus_alarm_cell_view.h"
#include "transit/screens/alarms/bus_alarm_cell_view_data_source_imp.h"
#include "transit/screens/alarms/bus_alarm_distance_view.h"
#include "transit/screens/alarms/system_alarm_list_view.h"
#include "transit/screens/buslines/busline_input_controller.h"

namespace {

// What the alarm list screen does with the cell's messages, and a log of them.
struct ListScreen : BusAlarmCellViewDelegate {
    // The entry the cell under test shows; showCell hands this same pointer to the data source, so
    // the callbacks below write straight into what the cell reads back.
    std::shared_ptr<AlarmEntry> alarm;
    // One entry per delegate call, in call order, so tests can compare whole sequences such as
    // play, play, ok.
    std::vector<std::string> log;
    void deleteAlarmBtnClicked(BusAlarmCellView&) override { log.push_back("delete"); }
    void cellViewChooseDistanceWithIndex(BusAlarmCellView&, unsigned i) override {
        // Turns the picker row into metres through the shared distance list; the tests expect row
        // 0 to be 500 and row 4 to be 2500.
        alarm->alarmDistance = AlarmEntry::getDistanceList()[i];
        log.push_back("distance " + std::to_string(i));
    }
    void cellViewChooseSoundWithIndex(BusAlarmCellView&, unsigned i) override {
        // A tap only previews the ring; nothing is stored until the OK callback.
        AlarmEntry::playSoundWithSoundIndex(i);
        log.push_back("play " + std::to_string(i));
    }
    void cellViewChooseSoundOKWithIndex(BusAlarmCellView&, unsigned i) override {
        // The preview is stopped before the choice is stored, which is why the ring test finds no
        // current sound id after OK.
        AlarmEntry::stopSound();
        alarm->soundIndex = i;
        log.push_back("ok " + std::to_string(i));
    }
    void cellViewChooseSoundCancel(BusAlarmCellView&) override {
        AlarmEntry::stopSound();
        log.push_back("cancel");
    }
    void cellViewSwitchSetOn(BusAlarmCellView&, bool on) override { log.push_back(on ? "on" : "off"); }
};

class BusAlarmScreensTest : public transit_testing::BusAlarmWorld {
protected:
    // Replaces list->alarm with a fresh default alarm for the named stop, sets its distance and
    // ring, and puts a 320-wide cell for it on the root screen; a test that calls it twice must
    // remove the earlier cell itself.
    std::shared_ptr<BusAlarmCellView> showCell(const std::string& name, uint32_t distance, uint32_t sound) {
        list->alarm = AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>(name, kit::Point{113.3f, 23.13f}));
        list->alarm->alarmDistance = distance;
        list->alarm->soundIndex = sound;
        auto cell = BusAlarmCellView::initWithFrame({0, 16, 320, BusAlarmCellView::kCellHeight},
                                                    BusAlarmCellViewDataSourceImp::initWithAlarm(list->alarm), list);
        root->view()->addSubview(cell);
        world.driver.setRoot(root);
        return cell;
    }
    std::shared_ptr<ListScreen> list = std::make_shared<ListScreen>();
    std::shared_ptr<kit::ViewController> root = std::make_shared<kit::ViewController>();
};

// Below 1000 m the text gives whole metres, cut rather than rounded (999.9 gives 999); from 1000 m
// on it gives kilometres with one decimal (12345 gives 12.3).
TEST_F(BusAlarmScreensTest, DistanceTextsInMetresAndKilometres) {
    struct Case {
        float metres;
        const char* text;
    };
    for (const Case& c : {Case{0, "距离0米"}, Case{999.9f, "距离999米"}, Case{1000, "距离1.0千米"},
                          Case{12345, "距离12.3千米"}})
        EXPECT_EQ(BusAlarmCellViewDataSourceImp::distanceText(c.metres), c.text) << c.metres;

    auto cell = showCell("体育西路", 1000, 0);
    EXPECT_EQ(cell->distanceLabel()->text, "");  // no fix yet
    // Once a position is known, the label fills with a distance text.
    world.fix(113.30, 23.12);
    EXPECT_NE(cell->distanceLabel()->text.find("距离"), std::string::npos);
    // Both buttons show the alarm's settings: distance 1000 and the name of ring 0.
    EXPECT_EQ(cell->alarmDistanceButton()->titleForState(kit::ControlStateNormal), "1000米响铃");
    EXPECT_EQ(cell->alarmRingButton()->titleForState(kit::ControlStateNormal), "火车过道");
}

// 1500 is on the distance list and is marked as row 2; 700 is not, so no row is marked and the
// picker reports -1.
TEST_F(BusAlarmScreensTest, TheDistancePickerMarksTheAlarmsDistanceAndStoresTheChoice) {
    for (uint32_t distance : {1500u, 700u}) {
        SCOPED_TRACE(distance);
        auto cell = showCell("体育西路", distance, 0);
        ASSERT_TRUE(world.driver.tap(*cell->alarmDistanceButton()));
        world.driver.settle(1);
        auto picker = std::dynamic_pointer_cast<BusAlarmDistanceView>(cell->picker());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->titleLabel()->text, "设置响铃距离");
        EXPECT_EQ(picker->currentSelectedIndex(), distance == 1500 ? 2 : -1);
        EXPECT_EQ(picker->cellAtRow(4)->textLabel()->text, "2500米");
        ASSERT_TRUE(tapPickerRow(*picker, 0));
        world.driver.settle(1);
        // Choosing row 0 goes through the delegate, which stores 500 in the alarm, and the button
        // title follows.
        EXPECT_EQ(list->alarm->alarmDistance, 500u);
        EXPECT_EQ(cell->alarmDistanceButton()->titleForState(kit::ControlStateNormal), "500米响铃");
        cell->removeFromSuperview();
    }
    // One TUB record for each of the two picker rounds.
    EXPECT_EQ(world.services->records, (std::vector<std::string>{"TUB", "TUB"}));
}

TEST_F(BusAlarmScreensTest, RingTapsPlayAndMarkThenOkKeepsTheLastAndCancelKeepsTheAlarm) {
    // The alarm starts on ring 3, so the picker opens with row 3 marked.
    auto cell = showCell("体育西路", 1000, 3);
    ASSERT_TRUE(world.driver.tap(*cell->alarmRingButton()));
    world.driver.settle(1);
    auto picker = std::dynamic_pointer_cast<SystemAlarmListView>(cell->picker());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->titleLabel()->text, "请选择铃声");
    EXPECT_EQ(picker->currentSelectedIndex(), 3);
    // Row taps preview rings 1 and 4 and move the mark, but the picker stays open.
    ASSERT_TRUE(tapPickerRow(*picker, 1));
    ASSERT_TRUE(tapPickerRow(*picker, 4));
    EXPECT_TRUE(picker->isShowing());  // stays open
    EXPECT_EQ(picker->markedIndex(), 4);
    ASSERT_TRUE(world.driver.tap(*picker->okButton()));
    world.driver.settle(1);
    EXPECT_FALSE(picker->isShowing());
    EXPECT_EQ(list->log, (std::vector<std::string>{"play 1", "play 4", "ok 4"}));
    EXPECT_EQ(list->alarm->soundIndex, 4u);
    EXPECT_EQ(cell->alarmRingButton()->titleForState(kit::ControlStateNormal), "门铃");
    EXPECT_EQ(AlarmEntry::currentSoundId(), 0u);

    // Opened again, "ok" without a tap keeps the alarm's ring; a tap then "cancel" changes nothing.
    list->log.clear();
    ASSERT_TRUE(world.driver.tap(*cell->alarmRingButton()));
    world.driver.settle(1);
    // Reports index 4 because the mark starts at the alarm's stored ring.
    ASSERT_TRUE(world.driver.tap(*std::dynamic_pointer_cast<SystemAlarmListView>(cell->picker())->okButton()));
    world.driver.settle(1);
    ASSERT_TRUE(world.driver.tap(*cell->alarmRingButton()));
    world.driver.settle(1);
    ASSERT_TRUE(tapPickerRow(*cell->picker(), 0));
    ASSERT_TRUE(world.driver.tapText("取消"));
    world.driver.settle(1);
    EXPECT_EQ(list->log, (std::vector<std::string>{"ok 4", "play 0", "cancel"}));
    EXPECT_EQ(list->alarm->soundIndex, 4u);
}

// The room beside a distance is 320 - 16 - 8 - 94 - 8 - 58 - 15 = 121; before any fix the distance
// label is hidden and the title keeps its fitted width as long as it stays left of the switch.
TEST_F(BusAlarmScreensTest, WithoutADistanceTheTitleTakesItsRoomAndGivesItBackWhenOneArrives) {
    auto cell = showCell("天河客运站（往番禺方向）", 1000, 0);
    const kit::Label& title = *cell->titleLabel();
    const float fitted = title.sizeThatFits({1e6f, 1e6f}).width;
    // Guards that this title really needs more than 121, or the cases below would not exercise the
    // cut.
    ASSERT_GT(fitted, 320 - 16 - 8 - 94 - 8 - 58 - 15) << "a title wider than the room beside a distance";
    EXPECT_FLOAT_EQ(title.frame().size.width, fitted) << "no position yet: the whole title";
    EXPECT_LE(title.frame().maxX(), cell->alarmSwitch()->frame().minX());
    EXPECT_TRUE(cell->distanceLabel()->hidden);
    world.fix(113.30, 23.12);
    // With a fix the title shrinks back to 121 and the shown distance label starts 8 past its end.
    EXPECT_FLOAT_EQ(title.frame().size.width, 320 - 16 - 8 - 94 - 8 - 58 - 15);
    EXPECT_FALSE(cell->distanceLabel()->hidden);
    EXPECT_FLOAT_EQ(cell->distanceLabel()->frame().minX(), title.frame().maxX() + 8);
}

TEST_F(BusAlarmScreensTest, ALongTitleIsCutBeforeTheDistanceAndSwitch) {
    // With a fix: title 121 wide, distance label at 16 + 121 + 8 = 145, switch at 320 - 81 = 239,
    // and the delete button third in a row spaced 101 apart from 8, so at 210.
    auto cell = showCell("天河客运站公交总站（往番禺方向）临时站点", 1000, 0);
    world.fix(113.30, 23.12);  // a distance to show beside the title
    world.services->records.clear();
    const float room = 320 - 16 - 8 - 94 - 8 - 58 - 15;
    EXPECT_FLOAT_EQ(cell->titleLabel()->frame().size.width, room);
    EXPECT_FLOAT_EQ(cell->distanceLabel()->frame().origin.x, 16 + room + 8);
    EXPECT_FLOAT_EQ(cell->alarmSwitch()->frame().origin.x, 320 - 81);
    EXPECT_FLOAT_EQ(cell->alarmDistanceButton()->frame().origin.y, 46);
    EXPECT_FLOAT_EQ(cell->alarmDeleteButton()->frame().origin.x, 8 + 2 * 101);
    ASSERT_TRUE(world.driver.tap(*cell->alarmDeleteButton()));
    ASSERT_TRUE(world.driver.tap(*cell->alarmSwitch()));
    // The delete tap reaches the delegate as delete and the switch, which starts on, as off; they
    // record TUD and TUA.
    EXPECT_EQ(list->log, (std::vector<std::string>{"delete", "off"}));
    EXPECT_EQ(world.services->records, (std::vector<std::string>{"TUD", "TUA"}));
}

// Each add row opens the bus-line input with its own search type, 3 for stops and 4 for lines,
// both with result controller type 1, and records its own code before the shared screen-change
// codes.
TEST_F(BusAlarmScreensTest, AddingByStopOrByLineOpensTheBusLineInputForThatSearch) {
    struct Case {
        const char* row;
        int searchType;
        const char* code;
    };
    for (const Case& c : {Case{"按站点添加", 3, "TTA"}, Case{"按线路添加", 4, "TTB"}}) {
        SCOPED_TRACE(c.row);
        auto add = std::make_shared<BusAlarmAddViewController>();
        auto nav = std::make_shared<kit::NavigationController>(add);
        world.driver.setRoot(nav);
        world.driver.settle(1);
        // The add screen's notice text is on screen before anything is tapped.
        EXPECT_TRUE(world.driver.findText("关闭软件公交闹铃将停止运行"));
        world.services->records.clear();
        ASSERT_TRUE(world.driver.tapText(c.row));
        world.driver.settle(1);
        auto input = std::dynamic_pointer_cast<BuslineInputController>(nav->topViewController());
        ASSERT_TRUE(input);
        EXPECT_EQ(input->buslineSearchType(), c.searchType);
        EXPECT_EQ(input->busLineResultControllertype(), 1u);
        // The add screen goes, the search screen appears and takes the keyboard.
        EXPECT_EQ(world.services->records, (std::vector<std::string>{c.code, "TTC", "TS", "TSA"}));
    }
}

}  // namespace
