/*
 * Provides a popup at the bottom of the screen for picking one choice from a list, plus the plain
 * list that backs it. RadioViewDataSourceImp keeps texts and notes in two parallel vectors, along
 * with a checked position. RadioView reads the list through a weak pointer, builds one table cell
 * per choice and keeps those cells in a TableCellViewDataSource. A tap swaps the check marks,
 * writes the new position back to the list and tells the delegate. It then asks the close listener
 * to close the popup, because the popup never removes itself.
 */
#include "hotel/screens/orders/radio_view.h"

#include <algorithm>

#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"
#include "ui/lists/table_cell_view_data_source.h"

// Both vectors grow together or not at all, so a position always reads a text and its note from
// the same index.
void RadioViewDataSourceImp::addCheckItemText(const std::optional<std::string>& text,
                                              const std::optional<std::string>& accessoryText) {
    if (!text) return;
    itemTextArray.push_back(*text);
    accessoryTextArray.push_back(accessoryText.value_or(""));
}

void RadioViewDataSourceImp::clearAllItem() {
    itemTextArray.clear();
    accessoryTextArray.clear();
}

std::optional<std::string> RadioViewDataSourceImp::checkItemText(int position) const {
    // Negative and past-the-end positions both give nothing, so a checked position of -1 reads as
    // no checked text.
    if (position < 0 || static_cast<size_t>(position) >= itemTextArray.size()) return std::nullopt;
    return itemTextArray[static_cast<size_t>(position)];
}

std::optional<std::string> RadioViewDataSourceImp::checkItemAccessoryText(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= accessoryTextArray.size()) return std::nullopt;
    return accessoryTextArray[static_cast<size_t>(position)];
}

float RadioView::getCheckItemTableHeightWithItemCount(unsigned count) {
    // Each row is 55 high, capped at 100 short of the screen height. Four choices give 220; twenty
    // choices on a 568-high screen give min(1100, 468) = 468, and the list scrolls.
    return std::min(static_cast<float>(count) * kRowHeight, Context::current().screenHeight() - 100);
}

std::shared_ptr<RadioView> RadioView::initWithDataSource(std::shared_ptr<RadioViewDataSource> dataSource,
                                                         std::weak_ptr<RadioViewDelegate> delegate) {
    Context& context = Context::current();
    // The popup must be owned by a shared_ptr before the builders run, because the title bar and
    // the table both call shared_from_this.
    auto view = std::make_shared<RadioView>();
    const float width = context.screenWidth();
    // With no list, the table is 0 high and there is no title bar and no rows, leaving a frame 50
    // high.
    const float listHeight = getCheckItemTableHeightWithItemCount(dataSource ? dataSource->checkItemCount() : 0);
    const float height = listHeight + kTitleHeight;
    // The bottom edge is the bottom of the full-screen mask, which reaches 20 below the screen.
    view->setFrame({0, context.screenHeight() + 20 - height, width, height});
    view->backgroundColor = kit::Color::whiteColor();
    view->checkedImage = context.image("checkedImage");
    view->uncheckedImage = context.image("uncheckedImage");
    view->radioViewDataSource = dataSource;
    view->radioViewDelegate = std::move(delegate);
    if (dataSource) view->addTitleWithDataSource(*dataSource);
    // The table must exist before the cells, because addRadioCells appends to the cell store that
    // this step creates.
    view->addCheckItemsTableWithDataSource(listHeight);
    if (dataSource) view->addRadioCells(*dataSource);
    view->tableView->reloadData();
    return view;
}

void RadioView::addTitleWithDataSource(const RadioViewDataSource& dataSource) {
    Context& context = Context::current();
    const float width = context.screenWidth();
    auto bar = std::make_shared<kit::View>(kit::Rect{0, 0, width, kTitleHeight});
    bar->backgroundColor = kit::Color::whiteColor();
    auto title = std::make_shared<kit::Label>(kit::Rect{0, 0, width, kTitleHeight});
    title->text = dataSource.title();
    title->font = kit::Font::boldSystem(16);
    title->textAlignment = kit::TextAlignment::Center;
    title->numberOfLines = 1;
    title->backgroundColor = kit::Color::clear();
    bar->addSubview(title);
    auto cross = context.image("cancelCrossImage");
    // Without the cross image a 30 by 30 button is assumed; centred in the 50-high bar, it sits at
    // y 10.
    const kit::Size size = cross ? cross->size() : kit::Size{30, 30};
    auto cancel = kit::Button::create(kit::ButtonType::Custom, {5, (kTitleHeight - size.height) / 2, size.width, size.height});
    cancel->setImage(cross);
    std::weak_ptr<RadioView> weak = std::static_pointer_cast<RadioView>(shared_from_this());
    // The cancel action holds the popup weakly, so the button does not keep it alive.
    cancel->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto self = weak.lock()) self->cancelCrossBtnClicked();
    });
    bar->addSubview(cancel);
    auto line = context.image("boxViewHlineImage");
    // The separator sits on the bar's bottom edge. Its height comes from the image, or is 1
    // without one.
    const float lineHeight = line ? line->size().height : 1;
    auto lineView = std::make_shared<kit::ImageView>(kit::Rect{0, kTitleHeight - lineHeight, width, lineHeight});
    lineView->image = line;
    bar->addSubview(lineView);
    addSubview(bar);
}

void RadioView::addCheckItemsTableWithDataSource(float height) {
    const float width = Context::current().screenWidth();
    tableView = std::make_shared<kit::TableView>(kit::Rect{0, kTitleHeight, width, height});
    tableView->backgroundColor = kit::Color::whiteColor();
    // The popup acts as the table's delegate for row heights, taps and empty headers, while the
    // cells come from the prebuilt store.
    tableView->setDelegate(std::static_pointer_cast<RadioView>(shared_from_this()));
    tableViewDataSource = std::make_shared<TableCellViewDataSource>();
    tableView->dataSource = tableViewDataSource;
    addSubview(tableView);
}

void RadioView::addRadioCells(const RadioViewDataSource& dataSource) {
    // A checked index of -1, or one past the list, leaves every row unmarked.
    const int checked = dataSource.checkedItemIndex();
    for (unsigned i = 0; i < dataSource.checkItemCount(); ++i) {
        auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Subtitle);
        cell->textLabel()->text = dataSource.checkItemText(static_cast<int>(i)).value_or("");
        cell->textLabel()->font = kit::Font::system(15);
        cell->detailTextLabel()->text = dataSource.checkItemAccessoryText(static_cast<int>(i)).value_or("");
        cell->detailTextLabel()->font = kit::Font::system(11);
        cell->detailTextLabel()->textColor = kit::Color::red();
        const bool isChecked = static_cast<int>(i) == checked;
        // The mark is an image view, so setMark can later swap its image in place instead of
        // rebuilding the row.
        auto mark = std::make_shared<kit::ImageView>(isChecked ? checkedImage : uncheckedImage);
        cell->setAccessoryView(mark);
        ViewHelper::setBgView(*cell, kit::Color::whiteColor());
        ViewHelper::setSelectedView(*cell);
        tableViewDataSource->addCellView(cell);
    }
}

void RadioView::setMark(int row, bool checked) {
    // A negative row (the no-choice index) is ignored, as is a missing cell or a non-image
    // accessory.
    if (row < 0 || !tableViewDataSource) return;
    auto cell = tableViewDataSource->cellAtIndex(static_cast<size_t>(row));
    if (!cell) return;
    if (auto mark = std::dynamic_pointer_cast<kit::ImageView>(cell->accessoryView())) {
        mark->image = checked ? checkedImage : uncheckedImage;
        mark->setNeedsDisplay();
    }
}

void RadioView::reloadData() {
    // All cells are dropped first; if the list has already gone, the table ends up empty.
    tableViewDataSource->removeAllCellView();
    if (auto dataSource = radioViewDataSource.lock()) addRadioCells(*dataSource);
    tableView->reloadData();
}

void RadioView::closeRadioView() {
    if (auto listener = closeListener.lock()) listener->shouldClose();
}

void RadioView::cancelCrossBtnClicked() { closeRadioView(); }

// Header and footer are empty views with a height of 0.1, so no section gaps show.
std::shared_ptr<kit::View> RadioView::viewForHeader(kit::TableView&, int) { return std::make_shared<kit::View>(); }

std::shared_ptr<kit::View> RadioView::viewForFooter(kit::TableView&, int) { return std::make_shared<kit::View>(); }

void RadioView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    auto dataSource = radioViewDataSource.lock();
    if (path.row < 0 || !dataSource) return;
    const int row = path.row;
    // The log names the choice that was checked before this tap (empty when none was).
    Context::current().addRecord("HIC-" + dataSource->checkedItemText().value_or(""));
    // The old mark goes off, the new mark goes on, then the list is updated. Tapping row 2 when 2
    // is already checked clears and sets the same mark, and reports itemChanged as false.
    const int old = dataSource->checkedItemIndex();
    if (old >= 0) setMark(old, false);
    table.deselectRow(path, false);
    setMark(row, true);
    dataSource->setCheckedItemIndex(row);
    // Keep this popup alive through the report: the owner may reload or replace things.
    auto self = std::static_pointer_cast<RadioView>(shared_from_this());
    if (auto delegate = radioViewDelegate.lock()) delegate->RadioViewItemClicked(*self, static_cast<unsigned>(row), row != old);
    // The popup closes after every tap, whether or not the choice changed.
    closeRadioView();
}
