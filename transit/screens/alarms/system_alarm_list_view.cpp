/*
 * A ring picker built on the table mask. initWithDelegate records the delegate and the starting
 * mark, then fills the rows from the names. Tapping a row tells the delegate and marks the row but
 * leaves the panel open. The OK button, added to the content view, hides the panel and then calls
 * the delegate's rightButtonClicked.
 */
#include "context/context.h"
#include "transit/screens/alarms/system_alarm_list_view.h"

#include "kit/ui/controls/button.h"
#include "transit/screens/alarms/alarm_picker_cells.h"

std::shared_ptr<SystemAlarmListView> SystemAlarmListView::initWithDelegate(
    std::weak_ptr<MaskViewWithTableDelegate> delegate, const std::vector<std::string>& names, int selectedIndex) {
    auto view = std::make_shared<SystemAlarmListView>();
    // Copied before the same pointer is moved into setUpWithDelegate.
    view->delegate_ = delegate;
    view->markedIndex_ = selectedIndex;
    view->setUpWithDelegate(std::move(delegate), std::vector<kit::Value>(names.begin(), names.end()), selectedIndex);
    return view;
}

void SystemAlarmListView::setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) {
    const auto& rows = currentTableDataSource();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    setAlarmPickerCellText(cell, valueText(rows[static_cast<size_t>(indexPath.row)]));
}

std::shared_ptr<kit::View> SystemAlarmListView::getContentView() {
    auto view = MaskViewWithTable::getContentView();
    p_addOKButtonToContentView(*view);
    return view;
}

void SystemAlarmListView::p_addOKButtonToContentView(kit::View& view) {
    // A 30 by 30 button placed 8 points from the top and right edges.
    okButton_ = kit::Button::create(kit::ButtonType::Custom, {Context::current().screenWidth() - 8 - 30, 8, 30, 30});
    okButton_->setTitle(Context::current().text("ok"));
    okButton_->setTitleColor(kit::Color::orange());
    okButton_->setTitleFont(kit::Font::system(15));
    // Captured weakly so the button does not keep its own view alive.
    std::weak_ptr<SystemAlarmListView> weak = std::static_pointer_cast<SystemAlarmListView>(shared_from_this());
    okButton_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto view = weak.lock()) view->okButtonClicked();
    });
    view.addSubview(okButton_);
}

void SystemAlarmListView::didSelectRow(kit::TableView& tableView, kit::IndexPath indexPath) {
    // Keeps the view alive through the delegate call, which may drop the other references to it.
    auto keep = shared_from_this();
    tableView.deselectRow(indexPath, false);
    if (auto delegate = delegate_.lock()) delegate->maskTableCellClicked(indexPath.row);
    // The mark is updated after the delegate has been told.
    markedIndex_ = indexPath.row;
    if (auto cell = cellAtRow(indexPath.row)) addSelectedImageToCell(*cell);
}

void SystemAlarmListView::okButtonClicked() {
    auto keep = shared_from_this();
    // Hides first, then calls the delegate.
    hide();
    if (auto delegate = delegate_.lock()) delegate->rightButtonClicked();
}
