/*
 * Builds the panel in two steps: a cancel-only header bar and a picker, both taking this panel as
 * their delegate. That needs shared_from_this, so it cannot happen in the constructor. A choice
 * arrives through the picker's delegate calls; it closes the panel through the close listener and
 * then goes to the owner's delegate.
 */
#include "ui/pickers/left_right_picker_view.h"

#include "kit/ui/controls/label.h"
#include "context/context.h"

// The panel's height is set to the picker's bottom edge, 45 + 225 = 270, as long as the picker's
// frame is not resized.
void LeftRightPickerView::initWithDelegate(std::weak_ptr<LeftRightPickerViewDelegate> delegate,
                                           std::shared_ptr<LeftRightPickerViewDataSource> dataSource) {
    delegate_ = std::move(delegate);
    dataSource_ = std::move(dataSource);
    float width = Context::current().screenWidth();
    auto title = kit::make<kit::Label>();
    title->text = dataSource_ ? dataSource_->getTitleLabelText() : "";
    auto self = std::static_pointer_cast<LeftRightPickerView>(shared_from_this());
    okCancelView_ = kit::make<OkCancelView>(kit::Rect(0, 0, width, kHeaderHeight),
                                            std::weak_ptr<OkCancelViewDelegate>(self), title, OkCancelView::kCancelOnly);
    addSubview(okCancelView_);
    createPickerViewWithDataSource(dataSource_);
    setFrame(kit::Rect(0, 0, width, customPickerView_->frame().maxY()));
}

void LeftRightPickerView::createPickerViewWithDataSource(
    const std::shared_ptr<LeftRightPickerViewDataSource>& dataSource) {
    customPickerView_ = kit::make<CustomPickerView>(kit::Rect(0, kHeaderHeight, Context::current().screenWidth(), kPickerHeight));
    customPickerView_->multipleTouchEnabled = false;
    customPickerView_->delegate = std::static_pointer_cast<LeftRightPickerView>(shared_from_this());
    setCustomPickerViewDataSource(dataSource);
    addSubview(customPickerView_);
}

// The first reload tells the picker its component count, because selectRow ignores components it
// does not yet have. The default rows are applied next, and a second reload draws them. Without a
// data source no rows are selected.
void LeftRightPickerView::setCustomPickerViewDataSource(
    const std::shared_ptr<LeftRightPickerViewDataSource>& dataSource) {
    CustomPickerView& picker = *customPickerView_;
    picker.dataSource = dataSource;
    picker.reloadAllComponents();
    if (dataSource) {
        picker.selectRow(dataSource->getDefaultSelectedForComponent(0), 0, false);
        picker.selectRow(dataSource->getDefaultSelectedForComponent(1), 1, false);
    }
    picker.reloadAllComponents();
}

void LeftRightPickerView::reloadWithDataSource(std::shared_ptr<LeftRightPickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    setCustomPickerViewDataSource(dataSource_);
}

void LeftRightPickerView::closeAndReport(int mainIndex, int subIndex) {
    // The mask closes (and tells its own delegate) before the owner hears of the choice.
    auto keep = shared_from_this();
    if (auto listener = closeListener_.lock()) listener->shouldClose();
    if (auto d = delegate_.lock()) d->selectMainIndexSubIndex(mainIndex, subIndex);
}

// A main row with fewer than two sub rows leaves nothing to choose, so the panel closes at once
// and reports sub -1; a row with 0 or 1 sub rows closes the panel. With two or more, the panel
// stays open for a sub tap.
void LeftRightPickerView::customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) {
    auto ds = picker.dataSource.lock();
    int subRows = ds ? ds->getNumberOfRowsSubComponentWithMainIndex(mainIndex) : 0;
    if (subRows >= 2) return;
    closeAndReport(mainIndex, -1);
}

// Every sub choice closes the panel and reports both rows.
void LeftRightPickerView::customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int subIndex,
                                                                      int mainIndex) {
    closeAndReport(mainIndex, subIndex);
}

// Cancel keeps the panel alive during the call, adds a record and closes the panel without telling
// the delegate of any choice.
void LeftRightPickerView::OkCancelViewCancelButtonClicked(kit::Button&) {
    auto keep = shared_from_this();
    Context::current().addRecord("HAH");
    if (auto listener = closeListener_.lock()) listener->shouldClose();
}
