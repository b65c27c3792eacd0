/*
 * Builds a table cell that holds a nested table filling its content view, with no separators and
 * no scrolling of its own, and acts as that nested table's delegate. setSubDataSource stores the
 * data source, makes the cell the nested table's delegate and reloads it. From then on, row
 * heights and row taps go to the weak SubTableViewDelegate while it still lives. loadFromXIB
 * registers a factory layout once and builds the cell through it.
 */
#include "mapdata/screens/sub_table_cell.h"

#include <mutex>

#include "kit/ui/base/view_factory.h"

namespace {

// The layout of the cell: a white cell whose nested table fills it and never scrolls itself.
void registerLayout() {
    // call_once stops repeated loadFromXIB calls from registering the layout twice, even when they
    // come from several threads.
    static std::once_flag once;
    std::call_once(once, [] {
        kit::ViewFactory::registerLayout("SubTableCell", [](void*) -> std::vector<std::shared_ptr<kit::View>> {
            return {std::make_shared<SubTableCell>()};
        });
    });
}

}  // namespace

SubTableCell::SubTableCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    backgroundColor = kit::Color::whiteColor();
    // The nested table is sized from the content view's bounds at construction; layoutSubviews
    // keeps it matched after that.
    tableView_ = std::make_shared<kit::TableView>(contentView()->bounds());
    tableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    tableView_->setScrollEnabled(false);
    contentView()->addSubview(tableView_);
}

std::shared_ptr<SubTableCell> SubTableCell::loadFromXIB() {
    registerLayout();
    return kit::ViewFactory::loadFirst<SubTableCell>("SubTableCell");
}

void SubTableCell::setSubDataSource(std::shared_ptr<kit::TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    tableView_->dataSource = dataSource_;
    // shared_from_this requires the cell to be owned by a shared_ptr already when this is called,
    // as it is when built through make_shared or the factory.
    tableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(
        std::static_pointer_cast<SubTableCell>(shared_from_this())));
    tableView_->reloadData();
}

std::optional<float> SubTableCell::heightForRow(kit::TableView& table, kit::IndexPath path) {
    if (auto d = delegate.lock()) return d->subTableViewHeightForRow(table, path);
    // Without a live delegate, every nested row falls back to a height of 45 points.
    return 45.f;
}

void SubTableCell::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // The row is deselected at once without animation, so no nested row stays highlighted after a
    // tap.
    table.deselectRow(path, false);
    if (auto d = delegate.lock()) d->subTableViewDidSelectRow(table, path);
}

void SubTableCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    tableView_->setFrame(contentView()->bounds());
}
