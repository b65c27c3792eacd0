/*
 * Runs the bus-alarm list screen. On load it subscribes to the alarm queue's close notification
 * and builds the table and a hidden empty-state view; fillRows then rebuilds one cell view per
 * stored alarm on every appearance. Rows run in reverse store order, and each cell view's tag
 * holds its row, which alarmAtRow maps back to an entry with the same reversal. Switch, distance
 * and tone callbacks write into that entry. Deletion goes through a confirmation alert that
 * carries the row. The store is saved when the screen disappears and again when it is destroyed.
 */
#include "transit/screens/alarms/bus_alarm_view_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/runloop/notification_center.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_queue_imp.h"
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"
#include "transit/screens/alarms/bus_alarm_cell_view_data_source_imp.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

constexpr const char* kEmptyImage = "闹铃首页背景";
constexpr const char* kEmptyTitle = "公交闹铃为空";
constexpr const char* kEmptyHint = "点击右上角添加闹铃按钮去添加";
constexpr float kEmptyImageTop = 100;

}  // namespace

BusAlarmViewController::~BusAlarmViewController() {
    // The observer is removed only if viewDidLoad registered one.
    if (observing_) kit::NotificationCenter::defaultCenter().removeObserver(this);
    // This goes through the weak pointer taken in viewDidLoad rather than the context. If the
    // store is already gone, nothing is saved.
    if (auto alarms = savedStore_.lock()) alarms->save();
}

std::shared_ptr<AlarmManager> BusAlarmViewController::store() {
    // Looked up afresh on every call and may be null, so every caller checks it.
    return Context::current().alarmManager();
}

std::shared_ptr<AlarmEntry> BusAlarmViewController::alarmAtRow(int row) const {
    // Row 0 is the last store entry. With 3 entries, row 0 gives index 2 and row 2 gives index 0.
    // Row 3, a negative row or a missing store gives null.
    auto alarms = store();
    if (!alarms || row < 0) return nullptr;
    const size_t count = alarms->getEntryCount();
    if (static_cast<size_t>(row) >= count) return nullptr;
    return alarms->getEntryWithIndex(count - 1 - static_cast<size_t>(row));
}

void BusAlarmViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The flag keeps a repeated viewDidLoad from subscribing twice.
    if (!observing_) {
        std::weak_ptr<BusAlarmViewController> weak =
            std::static_pointer_cast<BusAlarmViewController>(shared_from_this());
        // The callback holds only a weak pointer, so the subscription does not keep the screen
        // alive. A close that arrives after the screen is gone does nothing.
        kit::NotificationCenter::defaultCenter().addObserver(
            shared_from_this(), AlarmQueueImp::kCloseAlarmNotification, [weak](const kit::Notification& n) {
                if (auto self = weak.lock()) self->alarmClosed(n.object.object<AlarmEntry>());
            });
        observing_ = true;
    }
    // Kept weakly so the destructor can save without going through the context.
    savedStore_ = store();
    setTitle(Context::current().text("setBusAlarm"));
    setRightCancelButtonWithTitle(Context::current().text("addAlarm"));

    baseTableView = std::make_shared<kit::TableView>(ViewHelper::getCommonPageFrame());
    baseTableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    baseTableView->backgroundColor = kit::Color::clear();
    baseTableView->showsVerticalScrollIndicator = false;
    // The controller is the table's delegate. The data source is attached later, in fillRows.
    baseTableView->setDelegate(std::dynamic_pointer_cast<BaseViewController>(shared_from_this()));
    view()->addSubview(baseTableView);
    // fillRows returns early until this exists, so rows are only built after viewDidLoad.
    cellViewDataSource_ = std::make_shared<TableCellViewDataSource>();
    addEmptyView();
}

void BusAlarmViewController::addEmptyView() {
    // The view is built only once. The image and the two labels are stacked downward from y = 100
    // and centred horizontally, and y advances by each height. Without the image, the title starts
    // at 100.
    if (!emptyView_) {
        emptyView_ = std::make_shared<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), Context::current().screenHeight()});
        emptyView_->backgroundColor = kit::Color::clear();
        float y = kEmptyImageTop;
        if (auto image = Context::current().image(kEmptyImage)) {
            auto picture = std::make_shared<kit::ImageView>(image);
            const kit::Size size = picture->frame().size;
            picture->setFrame({(Context::current().screenWidth() - size.width) / 2, y, size.width, size.height});
            emptyView_->addSubview(picture);
            y += size.height;
        }
        for (const char* text : {kEmptyTitle, kEmptyHint}) {
            auto label = std::make_shared<kit::Label>();
            label->text = text;
            label->font = kit::Font::system(15);
            label->textColor = kit::Color::gray();
            label->backgroundColor = kit::Color::clear();
            label->sizeToFit();
            const kit::Size size = label->frame().size;
            label->setFrame({(Context::current().screenWidth() - size.width) / 2, y, size.width, size.height});
            emptyView_->addSubview(label);
            y += size.height;
        }
    }
    // Starts hidden on every call; showOrHideEmptyView decides when it is visible.
    emptyView_->hidden = true;
    view()->addSubview(emptyView_);
}

void BusAlarmViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, false);
    fillRows();
}

void BusAlarmViewController::fillRows() {
    if (!cellViewDataSource_ || !baseTableView) return;
    // Both lists are cleared and refilled together so they stay parallel: entry i of
    // busAlarmCellViewArray_ is the cell view of data-source row i.
    cellViewDataSource_->removeAllCellView();
    busAlarmCellViewArray_.clear();
    auto alarms = store();
    const size_t count = alarms ? alarms->getEntryCount() : 0;
    const float width = Context::current().screenWidth();
    // Cell views get the controller only as a weak delegate.
    std::weak_ptr<BusAlarmCellViewDelegate> self =
        std::static_pointer_cast<BusAlarmViewController>(shared_from_this());
    for (size_t row = 0; row < count; ++row) {
        // Reverse index so the newest alarm is on top. This must match alarmAtRow, or callbacks
        // would edit the wrong alarm.
        auto dataSource = BusAlarmCellViewDataSourceImp::initWithAlarm(alarms->getEntryWithIndex(count - 1 - row));
        auto cell = kit::TableViewCell::create();
        cell->setFrame({0, 0, width, kRowHeight});
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        cell->backgroundColor = kit::Color::clear();
        auto cellView = BusAlarmCellView::initWithFrame({0, kCellViewTop, width, BusAlarmCellView::kCellHeight},
                                                        std::move(dataSource), self);
        // The tag is the row that every cell callback passes to alarmAtRow, and deletion renumbers
        // it.
        cellView->tag = static_cast<int>(row);
        cell->contentView()->addSubview(cellView);
        cellViewDataSource_->addCellView(std::move(cell));
        busAlarmCellViewArray_.push_back(std::move(cellView));
    }
    baseTableView->dataSource = cellViewDataSource_;
    baseTableView->reloadData();
    // Each rebuild scrolls back to the top.
    baseTableView->setContentOffset({0, 0});
    showOrHideEmptyView();
}

void BusAlarmViewController::showOrHideEmptyView() {
    // Emptiness is judged by cell count, so the table and the empty view are never shown together.
    const bool empty = !cellViewDataSource_ || cellViewDataSource_->cellCount() == 0;
    if (baseTableView) baseTableView->hidden = empty;
    if (emptyView_) emptyView_->hidden = !empty;
}

void BusAlarmViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("TU");
    // The flag is cleared after one showing, so the message appears once each time it is set.
    if (alarmAddedJustNow_) {
        showAddedMessage();
        alarmAddedJustNow_ = false;
    }
}

void BusAlarmViewController::showAddedMessage() {
    auto alert = kit::AlertView::create("", kAddedMessage,
                                        std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()));
    showRegisteredAlert(alert);
    std::weak_ptr<kit::AlertView> weak = alert;
    // Dismisses itself after kAddedMessageSeconds (0.5 s). The weak pointer makes the timer do
    // nothing if the alert is already gone.
    kit::Timer::schedule(kAddedMessageSeconds, false, [weak](kit::Timer&) {
        if (auto shown = weak.lock()) {
            shown->dismissWithClickedButtonIndex(0, true);
            AuxiliaryFunc::unregisterAlertView(shown.get());
        }
    });
}

void BusAlarmViewController::willPresentAlertView(kit::AlertView& alert) {
    // The alert is recognised by its message text alone.
    if (alert.message() == kAddedMessage) AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}

void BusAlarmViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("TUE");
    // The screen lives as long as the program, so edits are written when it goes away.
    if (auto alarms = store()) alarms->save();
}

void BusAlarmViewController::rightButtonItemClicked(kit::Control*) {
    auto add = std::make_shared<BusAlarmAddViewController>();
    add->hidesBottomBarWhenPushed = true;
    // Without a navigation controller, nothing is pushed.
    if (kit::NavigationController* nav = navigationController()) nav->pushViewController(add, true);
}

void BusAlarmViewController::cellViewSwitchSetOn(BusAlarmCellView& cell, bool on) {
    auto alarm = alarmAtRow(cell.tag);
    if (!alarm) return;
    auto location = Context::current().locationManager();
    // Without a location manager, the position is (-1, -1) and counts as no fix.
    const MapPoint here = location ? location->location() : MapPoint{-1, -1};
    // Only when both coordinates are positive does the switch change the alarm. Turning an alarm
    // on without a fix asks the location manager to alert and marks location as failed.
    // updateSwitch then lets the cell reread the unchanged enabled state, so the switch goes back
    // off. Turning an alarm off is always stored.
    if (here.x > 0 && here.y > 0) {
        alarm->enabled = on;
    } else if (on) {
        if (location) {
            location->setShouldAlert(true);
            location->setLocationFailState();
        }
        cell.updateSwitch();
    } else {
        alarm->enabled = false;
    }
}

void BusAlarmViewController::cellViewChooseDistanceWithIndex(BusAlarmCellView& cell, unsigned index) {
    auto alarm = alarmAtRow(cell.tag);
    const auto& distances = AlarmEntry::getDistanceList();
    // The index points into the shared distance list. An out-of-range index or a missing alarm is
    // ignored.
    if (alarm && index < distances.size()) alarm->alarmDistance = distances[index];
}

void BusAlarmViewController::cellViewChooseSoundWithIndex(BusAlarmCellView&, unsigned index) {
    // Only a preview: nothing is stored until the OK callback, and cancel just stops the sound.
    AlarmEntry::stopSound();
    AlarmEntry::playSoundWithSoundIndex(index);  // plays nothing outside the tone list
}

void BusAlarmViewController::cellViewChooseSoundCancel(BusAlarmCellView&) { AlarmEntry::stopSound(); }

void BusAlarmViewController::cellViewChooseSoundOKWithIndex(BusAlarmCellView& cell, unsigned index) {
    AlarmEntry::stopSound();
    auto alarm = alarmAtRow(cell.tag);
    // Stores the tone only when the index lies within the sound list.
    if (alarm && index < AlarmEntry::getSoundList().size()) alarm->soundIndex = index;
}

void BusAlarmViewController::deleteAlarmBtnClicked(BusAlarmCellView& cell) {
    const std::string cancel = Context::current().text("cancel");
    deleteAlert_ = kit::AlertView::create("", kDeleteMessage,
                                          std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                          &cancel, {Context::current().text("ok")});
    // The alert carries the row, and deleteAlert_ lets the click handler recognise it.
    deleteAlert_->tag = cell.tag;
    showRegisteredAlert(deleteAlert_);
}

void BusAlarmViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // Only the delete question is handled here. Button 1 is OK and button 0 is cancel.
    if (&alert == deleteAlert_.get()) {
        const int row = alert.tag;
        auto alarm = alarmAtRow(row);
        if (index == 1 && alarm) {
            store()->removeEntry(alarm);
            const auto at = static_cast<size_t>(row);
            // Tags of later rows drop by one so they keep matching alarmAtRow after the store
            // shrinks. With 4 alarms, deleting row 1 removes store index 2, and old rows 2 and 3
            // become rows 1 and 2.
            for (size_t i = at + 1; i < busAlarmCellViewArray_.size(); ++i) busAlarmCellViewArray_[i]->tag -= 1;
            if (cellViewDataSource_) cellViewDataSource_->removeCellViewAtIndex(at);
            if (at < busAlarmCellViewArray_.size())
                busAlarmCellViewArray_.erase(busAlarmCellViewArray_.begin() + static_cast<std::ptrdiff_t>(at));
            if (baseTableView) baseTableView->reloadData();
            showOrHideEmptyView();
        }
        // Cleared after either button.
        deleteAlert_.reset();
    }
    // Every alert this controller is delegate for is unregistered here.
    AuxiliaryFunc::unregisterAlertView(&alert);
}

void BusAlarmViewController::alarmClosed(const std::shared_ptr<AlarmEntry>& entry) {
    auto alarms = store();
    if (!alarms || !entry) return;
    // An entry that is not in the store is ignored.
    const size_t position = alarms->indexOfEntry(entry);
    if (position == AlarmManager::kNotFound) return;
    const size_t row = alarms->getEntryCount() - 1 - position;
    // The row uses the same reversal as fillRows. It is checked against the cell list, which only
    // changes in fillRows and on deletion.
    if (row < busAlarmCellViewArray_.size()) busAlarmCellViewArray_[row]->updateSwitch();
}
