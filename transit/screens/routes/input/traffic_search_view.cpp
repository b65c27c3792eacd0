/*
 * Lays out the route search view in code and forwards its taps. initWithFrame builds the bottom
 * bar first, then the white panel holding the swap button and the start and end fields. Last comes
 * the scroll area, whose height depends on both earlier parts; it holds the frequent-place table
 * and, when there are rows, the recent-routes table. All texts and rows are read from the weak
 * data source, and taps go to the weak delegate. If either is gone, the parts come out empty or
 * the callback is skipped.
 */
#include "transit/screens/routes/input/traffic_search_view.h"

#include <algorithm>

#include "context/skin_config_manage.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/scroll_view.h"
#include "ui/base/shadow_view.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {

// Border insets shared by the frequent-place and recent-routes tables.
const kit::EdgeInsets kTableBorderInsets{4, 4, 3, 4};

}  // namespace

std::shared_ptr<TrafficSearchView> TrafficSearchView::initWithFrame(
    const kit::Rect& frame, std::weak_ptr<TrafficSearchViewDataSource> dataSource,
    std::weak_ptr<TrafficSearchViewDelegate> delegate) {
    auto view = std::make_shared<TrafficSearchView>(frame);
    view->backgroundColor = ViewHelper::getUIColorOfRGBColor(0xE6E6E6);
    view->dataSource = std::move(dataSource);
    view->delegate = std::move(delegate);
    // Order matters: addBgScrollView reads the panel's frame and the bar's height, so both must
    // already exist.
    view->addBottomButtonsView();
    view->addSearchTextBackgroundView();
    view->addBgScrollView();
    return view;
}

void TrafficSearchView::addBottomButtonsView() {
    auto source = dataSource.lock();
    std::vector<std::shared_ptr<ButtonProperty>> buttons;
    // Without a data source the bar is built with no buttons.
    if (source) buttons = source->bottomButtonPropertyArray();
    float width = Context::current().screenWidth();
    // The bar is 45 tall and starts 88 points above the screen bottom; on a 568-point screen it
    // spans y 480 to 525. If the delegate is already gone, the bar gets an empty one.
    buttonsView_ = ButtonsView::create({0, Context::current().screenHeight() - 88, width, kBottomBarHeight},
                                       std::weak_ptr<ButtonsViewDelegate>(delegate.lock()), buttons,
                                       kit::Color::whiteColor());
    addSubview(buttonsView_);
}

void TrafficSearchView::addSearchTextBackgroundView() {
    searchTextBackgroundView_ = std::make_shared<ShadowView>(kit::Rect{0, 0, Context::current().screenWidth(), kPanelHeight}, 1);
    searchTextBackgroundView_->backgroundColor = kit::Color::whiteColor();
    addSubview(searchTextBackgroundView_);
    // The swap button comes first because the start field's width is measured from its x, and the
    // end field copies the start field's frame.
    addSwapButton();
    addStartTextField();
    addEndTextField();
    kit::Rect start = startTextField_->frame();
    // Divider at the panel's middle (y 42), starting 37 points right of the start field's left
    // edge and 26 points shorter than the field.
    auto line = ViewHelper::getHLineImageViewWithRect({start.origin.x + 37, kPanelHeight / 2, start.size.width - 26, 1});
    searchTextBackgroundView_->addSubview(line);
    auto vertical = std::make_shared<kit::ImageView>(Context::current().image("verticalLineImage"));
    kit::Size size = vertical->frame().size;
    // Centred 15 points (37 - 22) right of the field's left edge and on y 42.5; with field x 10
    // and an image 2 wide, it starts at x 24.
    vertical->setFrame({start.origin.x + 37 - 22 - size.width / 2, kPanelHeight / 2 + 0.5f - size.height / 2,
                        size.width, size.height});
    searchTextBackgroundView_->addSubview(vertical);
}

void TrafficSearchView::addSwapButton() {
    swapButton_ = kit::Button::create(kit::ButtonType::Custom);
    auto normal = Context::current().image("swapImg");
    swapButton_->setBackgroundImage(normal);
    swapButton_->setBackgroundImage(Context::current().image("swapPressedImage"), kit::ControlStateHighlighted);
    // Falls back to 30×30 when the swap image is missing.
    kit::Size size = normal ? normal->size() : kit::Size{30, 30};
    // Right-aligned with an 8-point margin and centred in the 84-point panel; a 30×30 image on a
    // 320 screen gives x 282, y 27.
    swapButton_->setFrame({Context::current().screenWidth() - 8 - size.width, (kPanelHeight - size.height) / 2, size.width,
                           size.height});
    // shared_from_this needs shared ownership; initWithFrame makes the view with make_shared
    // before getting here.
    swapButton_->addTarget(std::static_pointer_cast<TrafficSearchView>(shared_from_this()),
                           &TrafficSearchView::swapButtonClicked, kit::ControlEventTouchUpInside);
    searchTextBackgroundView_->addSubview(swapButton_);
}

// Both fields share this setup: this view is their delegate, so shouldBeginEditing decides whether
// they edit, and every text change recolours them.
std::shared_ptr<kit::TextField> TrafficSearchView::getTextFieldObjectWithPlaceholder(const std::string& placeholder,
                                                                                     const std::string& leftImageName) {
    auto field = std::make_shared<kit::TextField>();
    field->placeholder = placeholder;
    field->setLeftView(std::make_shared<kit::ImageView>(Context::current().image(leftImageName)), kit::TextFieldViewMode::Always);
    field->clearButtonMode = kit::TextFieldViewMode::Never;
    field->font = kit::Font::system(15);
    field->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
    field->borderStyle = kit::TextBorderStyle::None;
    field->backgroundColor = kit::Color::clear();
    auto self = std::static_pointer_cast<TrafficSearchView>(shared_from_this());
    field->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
    field->addTarget(self, &TrafficSearchView::textFieldDidChange, kit::ControlEventEditingChanged);
    return field;
}

void TrafficSearchView::addStartTextField() {
    startTextField_ = getTextFieldObjectWithPlaceholder(Context::current().text("inputStart"), "startImage");
    // The field ends 8 points before the swap button; on a 320 screen with a 30-wide button it is
    // 264 wide and 42 tall (half the panel).
    startTextField_->setFrame({10, 0, swapButton_->frame().origin.x - 18, kPanelHeight / 2});
    // Only the start field is filled here; the end field stays empty until setEndText or
    // updateStartEndText runs.
    if (auto source = dataSource.lock()) startTextField_->setText(source->getStartText());
    setTextFieldColor(*startTextField_);
    searchTextBackgroundView_->addSubview(startTextField_);
}

void TrafficSearchView::addEndTextField() {
    endTextField_ = getTextFieldObjectWithPlaceholder(Context::current().text("inputEnd"), "endImage");
    kit::Rect start = startTextField_->frame();
    // Same size as the start field and directly below it, filling the panel's lower half.
    endTextField_->setFrame({start.origin.x, start.origin.y + start.size.height, start.size.width, start.size.height});
    searchTextBackgroundView_->addSubview(endTextField_);
}

void TrafficSearchView::addBgScrollView() {
    float top = ViewHelper::getBottomY(searchTextBackgroundView_->frame()) + 1;
    // The area runs from 1 point below the panel down to 45 points above the bar; on 568 points
    // with a 45-point bar: 568 - 45 - 85 - 45 = 393.
    float height = Context::current().screenHeight() - 45 - top - buttonsView_->frame().size.height;
    bgScrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, top, Context::current().screenWidth(), height});
    bgScrollView_->showsHorizontalScrollIndicator = false;
    bgScrollView_->backgroundColor = kit::Color::clear();
    // Kept below the panel, so the panel stays drawn over the scrolling tables.
    insertSubviewBelow(bgScrollView_, searchTextBackgroundView_.get());
    // The frequent-place table must exist first, because the recent-routes table takes its y and
    // width from it.
    addPopularPlaceTable();
    addHistoryLineTableIfNeededElseResizeView();
    resizeBgScrollContentSize();
}

// Scrolling is off because the surrounding scroll view scrolls. This view is the delegate of both
// tables, so didSelectRow tells them apart by address.
std::shared_ptr<kit::TableView> TrafficSearchView::getTableViewWithRect(
    const kit::Rect& rect, const std::shared_ptr<kit::TableViewDataSource>& source) {
    auto table = std::make_shared<kit::TableView>(rect);
    table->setScrollEnabled(false);
    table->separatorStyle = kit::TableViewSeparatorStyle::None;
    table->backgroundColor = kit::Color::clear();
    table->setDelegate(std::static_pointer_cast<TrafficSearchView>(shared_from_this()));
    table->dataSource = source;
    return table;
}

void TrafficSearchView::addPopularPlaceTable() {
    auto source = dataSource.lock();
    // One row tall, so only the first frequent place shows, with 8 points of inset on each side.
    popularPlaceTable_ = getTableViewWithRect({8, 8, Context::current().screenWidth() - 16, kRowHeight},
                                              source ? source->getPopularPlaceTableDataSource() : nullptr);
    // The border view, not the table itself, is what goes into the scroll view.
    borderViewForPopularPlaceTable_ = ViewGenerator::getBorderViewForView(popularPlaceTable_, kTableBorderInsets);
    bgScrollView_->addSubview(borderViewForPopularPlaceTable_);
}

void TrafficSearchView::addHistoryLineTableIfNeededElseResizeView() {
    auto source = dataSource.lock();
    auto tableSource = source ? source->getHistoryLineTableDataSource() : nullptr;
    int rows = 0;
    if (tableSource) {
        // A throwaway table, passed only because numberOfRows asks for one; only section 0 is
        // counted.
        kit::TableView probe;
        rows = tableSource->numberOfRows(probe, 0);
    }
    // With no rows, the table and its border are dropped, so a later call with rows builds them
    // anew.
    if (rows == 0) {
        if (borderViewForHistoryLineTable_) borderViewForHistoryLineTable_->removeFromSuperview();
        borderViewForHistoryLineTable_.reset();
        historyLineTable_.reset();
        return;
    }
    // Rows × 45, capped at 495 (11 rows): 3 rows give 135, 20 rows give 495.
    float height = std::min(rows * kRowHeight, kMaxHistoryTableHeight);
    if (!borderViewForHistoryLineTable_) {
        historyLineTable_ = getTableViewWithRect(
            {8, popularPlaceTable_->frame().size.height + 20, popularPlaceTable_->frame().size.width, height}, tableSource);
        borderViewForHistoryLineTable_ = ViewGenerator::getBorderViewForView(historyLineTable_, kTableBorderInsets);
        bgScrollView_->addSubview(borderViewForHistoryLineTable_);
        return;
    }
    kit::Rect table = historyLineTable_->frame();
    // The border grows or shrinks by the same amount as the table, keeping its insets.
    float change = height - table.size.height;
    table.size.height = height;
    historyLineTable_->setFrame(table);
    kit::Rect box = borderViewForHistoryLineTable_->frame();
    box.size.height += change;
    borderViewForHistoryLineTable_->setFrame(box);
}

void TrafficSearchView::resizeBgScrollContentSize() {
    // With recent routes, the content ends 13 points past their border, so a tall list scrolls;
    // without them the content equals the frame and nothing scrolls.
    if (borderViewForHistoryLineTable_)
        bgScrollView_->setContentSize(
            {Context::current().screenWidth(), ViewHelper::getBottomY(borderViewForHistoryLineTable_->frame()) + 13});
    else
        bgScrollView_->setContentSize(bgScrollView_->frame().size);
}

void TrafficSearchView::setStartText(const std::string& text) {
    startTextField_->setText(text);
    setTextFieldColor(*startTextField_);
}

void TrafficSearchView::setEndText(const std::string& text) {
    endTextField_->setText(text);
    setTextFieldColor(*endTextField_);
}

// Refills both fields from the data source, for example after a swap; does nothing without a data
// source.
void TrafficSearchView::updateStartEndText() {
    auto source = dataSource.lock();
    if (!source) return;
    setStartText(source->getStartText());
    setEndText(source->getEndText());
}

// Order matters: first build, resize or remove the table, then size the content from the new
// border, then reload. If the rows fell to zero, the table is gone and nothing is reloaded.
void TrafficSearchView::reloadHistoryLineView() {
    addHistoryLineTableIfNeededElseResizeView();
    resizeBgScrollContentSize();
    if (historyLineTable_) historyLineTable_->reloadData();
}

void TrafficSearchView::reloadPopularPlaceTableCellWithRow(size_t row) {
    popularPlaceTable_->reloadRows({kit::IndexPath{0, static_cast<int>(row)}});
}

// The end field logs "TAF" and reports tag 1; any other field logs "TAE" and reports tag 0.
std::optional<bool> TrafficSearchView::shouldBeginEditing(kit::TextField& field) {
    bool isEnd = &field == endTextField_.get();
    Context::current().addRecord(isEnd ? "TAF" : "TAE");
    if (auto d = delegate.lock()) d->textFieldBeginEdtingWithTag(isEnd ? 1 : 0);
    return false;
}

void TrafficSearchView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // The row is deselected at once, so no highlight stays when the delegate opens another screen.
    table.deselectRow(path, false);
    auto d = delegate.lock();
    if (!d) return;
    if (&table == popularPlaceTable_.get())
        d->didSelectPopularPlaceTableCellWithIndex(path);
    else if (&table == historyLineTable_.get())
        d->didSelectHistoryTableCellWithIndex(path);
}

void TrafficSearchView::swapButtonClicked() {
    // The tap is logged even without a delegate. Once the delegate returns, the fields are
    // refilled from the data source, so the swap must already be done there.
    Context::current().addRecord("TAH");
    auto d = delegate.lock();
    if (!d) return;
    d->swapButtonClicked();
    updateStartEndText();
}

void TrafficSearchView::textFieldDidChange(kit::Control& field) {
    // Events from any control other than a text field are ignored.
    if (auto* text = dynamic_cast<kit::TextField*>(&field)) setTextFieldColor(*text);
}

void TrafficSearchView::setTextFieldColor(kit::TextField& field) {
    SkinConfigManage* skin = Context::current().skin().get();
    // Text equal to the localized my-position text takes the skin's colour; any other text, or a
    // missing skin, shows black.
    bool mine = field.text() == Context::current().text("myPosition");
    field.textColor = mine && skin ? skin->myPosTextColor() : kit::Color::black();
}
