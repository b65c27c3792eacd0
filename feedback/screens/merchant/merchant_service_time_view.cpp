/*
 * Builds the opening-hours panel: a bar with title, cancel and OK, then a start and an end picker
 * side by side with a label between them. Both pickers read one shared data source whose first
 * component is the hour and whose second is the minute. Each tap updates current_, which holds
 * four row indexes. OK copies current_ into lastTime_ before reporting "HH:MM" strings. Cancel
 * copies lastTime_ back into both pickers. In both cases the panel closes through the close
 * listener before the delegate is called.
 */
#include "feedback/screens/merchant/merchant_service_time_view.h"

#include "context/context.h"
#include "context/auxiliary_func.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {

// Pads to two characters, so 7 gives "07" and 12 gives "12"; the callers pass 0 to 23.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Builds hour titles "00" to "23", then 24 copies of the same six-entry minute list, one per hour
// row, so every hour offers the same minute rows.
std::shared_ptr<FilterDataSource> MerchantServiceTimeView::makeHoursDataSource() {
    std::vector<std::string> hours;
    for (int hour = 0; hour < 24; ++hour) hours.push_back(twoDigits(hour));
    const std::vector<std::string> minutes{"00", "10", "20", "30", "40", "50"};
    return std::make_shared<FilterDataSource>(0, 0, std::vector<std::vector<std::string>>(hours.size(), minutes), hours,
                                              2);
}

// Full screen width and kHeight tall at the origin; whoever adds the panel places it.
MerchantServiceTimeView::MerchantServiceTimeView()
    : kit::View(kit::Rect{0, 0, Context::current().screenWidth(), kHeight}) {}

// build() runs here rather than in the constructor because it calls shared_from_this(), which only
// works once a shared_ptr owns the object. The delegate is weak, so the panel never keeps it
// alive.
std::shared_ptr<MerchantServiceTimeView> MerchantServiceTimeView::initWithDelegate(
    std::weak_ptr<MerchantServiceTimeViewDelegate> delegate, std::shared_ptr<FilterDataSource> dataSource) {
    auto view = std::make_shared<MerchantServiceTimeView>();
    view->delegate_ = std::move(delegate);
    view->dataSource_ = std::move(dataSource);
    view->build();
    return view;
}

// Each picker is half the panel width less 32, so a 375-wide panel gets two 155.5-wide pickers,
// starting 57 down, below the 48-high bar.
std::shared_ptr<CustomPickerView> MerchantServiceTimeView::makePicker(float x) {
    const float width = frame().size.width;
    auto picker = std::make_shared<CustomPickerView>(kit::Rect{x, 57, width / 2 - 32, 240});
    picker->setSubViewContentInSet({0, 0, 190, 0});
    picker->backgroundColor = ViewHelper::getUIColorOfRed(251, 251, 251, 1);
    picker->setMainTableViewSeparatorColor(kit::Color::clear());
    picker->setTableLayerBorderColor(ViewHelper::getUIColorOfRed(225, 225, 225, 1), 0.5f);
    picker->multipleTouchEnabled = false;
    picker->setAutoScrollToDisplayWholeCell(true);
    picker->setCustomPickerViewMode(1);
    // The panel is the picker's delegate, so every picker tap lands in the two selection callbacks
    // below.
    auto self = std::static_pointer_cast<MerchantServiceTimeView>(shared_from_this());
    picker->delegate = std::static_pointer_cast<CustomPickerViewDelegate>(self);
    picker->dataSource = dataSource_;
    picker->reloadAllComponents();
    // With no data source the pickers keep their initial rows.
    if (dataSource_) {
        picker->selectRow(dataSource_->getDefaultSelectedForComponent(0), 0, false);
        picker->selectRow(dataSource_->getDefaultSelectedForComponent(1), 1, false);
    }
    picker->reloadAllComponents();

    kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    insets.bottom = 2;
    // Adds the bordered wrapper, not the picker itself, so the picker's position in this view
    // depends on the border insets.
    addSubview(ViewGenerator::getBorderViewForView(picker, insets));
    // A band over the top row marks where the chosen rows come to rest.
    const kit::Rect shown = picker->convertRectTo(picker->bounds(), this);
    auto band = std::make_shared<kit::View>(kit::Rect{shown.origin.x, shown.origin.y, shown.size.width, kRowHeight});
    band->backgroundColor = kit::Color{0.667f, 0.667f, 0.667f, 0.2f};
    band->userInteractionEnabled = false;
    addSubview(band);
    return picker;
}

// Call order matters: the end picker's x comes from the "至" label, and that label's x comes from
// the start picker's converted right edge plus 12.
void MerchantServiceTimeView::build() {
    backgroundColor = kit::Color::whiteColor();
    const float width = frame().size.width;
    auto title = std::make_shared<kit::Label>();
    title->text = "营业时间";
    title->font = kit::Font::system(16);
    title->textColor = kit::Color::orange();
    title->sizeToFit();
    auto self = std::static_pointer_cast<MerchantServiceTimeView>(shared_from_this());
    okCancelView_ = std::make_shared<OkCancelView>(kit::Rect{0, 0, width, kBarHeight},
                                                   std::static_pointer_cast<OkCancelViewDelegate>(self), title,
                                                   OkCancelView::kCancelAndOk);
    addSubview(okCancelView_);

    startPicker_ = makePicker(12);
    auto to = std::make_shared<kit::Label>();
    to->text = "至";
    to->font = kit::Font::system(16);
    to->sizeToFit();
    const float toX = startPicker_->convertRectTo(startPicker_->bounds(), this).maxX() + 12;
    // 16 below the pickers' top of 57, so the label sits level with their first row.
    to->setFrame({toX, 57 + 16, to->frame().size.width, to->frame().size.height});
    addSubview(to);
    endPicker_ = makePicker(to->frame().maxX() + 12);
}

// The start picker fills slots 0 and 1, and any other picker fills slots 2 and 3. A new hour
// resets its minute slot to row 0.
void MerchantServiceTimeView::customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) {
    const size_t at = &picker == startPicker_.get() ? 0 : 2;
    current_[at] = mainIndex;
    current_[at + 1] = 0;
}

// Stores both rows of the picker that reported, using the same slot rule as above.
void MerchantServiceTimeView::customPickerViewSelectSubIndexWithMainIndex(CustomPickerView& picker, int subIndex,
                                                                          int mainIndex) {
    const size_t at = &picker == startPicker_.get() ? 0 : 2;
    current_[at] = mainIndex;
    current_[at + 1] = subIndex;
}

// Hour row 9 and minute row 3 give "09" + ":" + "30" = "09:30". A missing title becomes an empty
// side, and a missing source gives "".
std::string MerchantServiceTimeView::timeText(int hourRow, int minuteRow) const {
    if (!dataSource_) return {};
    return dataSource_->getMainTitleForRow(hourRow, 0).value_or("") + ":" +
           dataSource_->getSubTitleWithMainIndex(hourRow, minuteRow).value_or("");
}

void MerchantServiceTimeView::close() {
    if (auto listener = closeListener_.lock()) listener->shouldClose();
}

// lastTime_ is set before closing so a later cancel restores this choice. keep holds a strong
// reference because the close listener may drop the last one while this method still reads
// current_ and dataSource_.
void MerchantServiceTimeView::okCancelViewOkButtonClicked(kit::Button&) {
    Context::current().addRecord("MFK");
    needRecoverLastSelected_ = false;
    lastTime_ = current_;
    auto keep = shared_from_this();
    close();
    const std::string start = timeText(current_[0], current_[1]);
    const std::string end = timeText(current_[2], current_[3]);
    if (auto delegate = delegate_.lock()) delegate->okButtonClickedWithServiceStartTime(start, end);
}

// The pickers are reset to the last confirmed rows before the panel closes, so reopening shows
// that choice.
void MerchantServiceTimeView::OkCancelViewCancelButtonClicked(kit::Button&) {
    Context::current().addRecord("MFL");
    needRecoverLastSelected_ = false;
    recoverLastTimeSelected();
    auto keep = shared_from_this();
    close();
    if (auto delegate = delegate_.lock()) delegate->cancelButtonClickedOfServiceTime();
}

// Moves the rows with animation, so the pickers slide back to the last confirmed rows.
void MerchantServiceTimeView::recoverLastTimeSelected() {
    current_ = lastTime_;
    startPicker_->selectRow(current_[0], 0, true);
    startPicker_->selectRow(current_[1], 1, true);
    endPicker_->selectRow(current_[2], 0, true);
    endPicker_->selectRow(current_[3], 1, true);
}

void MerchantServiceTimeView::reloadAllCustomPickerView() {
    startPicker_->reloadAllComponents();
    endPicker_->reloadAllComponents();
}
