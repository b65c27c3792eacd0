// The bus-alarm list screen: one cell per stored alarm, newest first, where each alarm is
// switched, given its ring distance and tone, or deleted; the right button adds one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "transit/screens/alarms/bus_alarm_cell_view.h"
#include "ui/base/base_view_controller.h"

class AlarmEntry;
class AlarmManager;
class TableCellViewDataSource;

namespace kit {
class Timer;
}

class BusAlarmViewController : public BaseViewController, public BusAlarmCellViewDelegate {
public:
    static constexpr float kRowHeight = 116;
    static constexpr float kCellViewTop = 16;
    static constexpr const char* kAddedMessage = "公交闹铃设置成功";
    static constexpr const char* kDeleteMessage = "确定要删除此闹铃吗？";
    static constexpr double kAddedMessageSeconds = 0.5;

    // Follows "alarmQueue_close_alarm" from the first appearance on.
    BusAlarmViewController() = default;
    ~BusAlarmViewController() override;
    std::string className() const override { return "BusAlarmViewController"; }

    bool alarmAddedJustNow() const { return alarmAddedJustNow_; }
    void setAlarmAddedJustNow(bool added) { alarmAddedJustNow_ = added; }
    const std::shared_ptr<kit::View>& emptyView() const { return emptyView_; }
    void setEmptyView(std::shared_ptr<kit::View> view) { emptyView_ = std::move(view); }

    void viewDidLoad() override;
    // Rebuilds every row from the store.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Also saves the store, so that switch, distance and tone edits are never lost.
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }

    void cellViewSwitchSetOn(BusAlarmCellView& cell, bool on) override;
    void cellViewChooseDistanceWithIndex(BusAlarmCellView& cell, unsigned index) override;
    void cellViewChooseSoundWithIndex(BusAlarmCellView& cell, unsigned index) override;
    void cellViewChooseSoundCancel(BusAlarmCellView& cell) override;
    void cellViewChooseSoundOKWithIndex(BusAlarmCellView& cell, unsigned index) override;
    void deleteAlarmBtnClicked(BusAlarmCellView& cell) override;

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void willPresentAlertView(kit::AlertView& alert) override;

    // The alarm queue switched this alarm off: its row's switch follows.
    void alarmClosed(const std::shared_ptr<AlarmEntry>& entry);

    const std::vector<std::shared_ptr<BusAlarmCellView>>& busAlarmCellViewArray() const {
        return busAlarmCellViewArray_;
    }
    const std::shared_ptr<TableCellViewDataSource>& cellViewDataSource() const { return cellViewDataSource_; }
    // The delete question on screen, if any.
    const std::shared_ptr<kit::AlertView>& deleteAlert() const { return deleteAlert_; }

private:
    static std::shared_ptr<AlarmManager> store();
    // The alarm a row shows (rows run newest first); null for a row past the alarms.
    std::shared_ptr<AlarmEntry> alarmAtRow(int row) const;
    void fillRows();
    void showOrHideEmptyView();
    void addEmptyView();
    void showAddedMessage();

    std::shared_ptr<TableCellViewDataSource> cellViewDataSource_;
    std::vector<std::shared_ptr<BusAlarmCellView>> busAlarmCellViewArray_;
    bool alarmAddedJustNow_ = false;
    bool observing_ = false;
    // The store to save when the screen goes, without asking a context that may be going too.
    std::weak_ptr<AlarmManager> savedStore_;
    std::shared_ptr<kit::View> emptyView_;
    std::shared_ptr<kit::AlertView> deleteAlert_;
};
