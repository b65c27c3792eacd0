#include "ui/lists/table_cell_view_data_source.h"

void TableCellViewDataSource::insertCellView(std::shared_ptr<kit::TableViewCell> cell, size_t at) {
    if (at > cellViews.size()) return;
    cellViews.insert(cellViews.begin() + static_cast<long>(at), std::move(cell));
}

void TableCellViewDataSource::removeCellViewAtIndex(size_t index) {
    if (index < cellViews.size()) cellViews.erase(cellViews.begin() + static_cast<long>(index));
}

void TableCellViewDataSource::replaceCellViewAtIndex(size_t index, std::shared_ptr<kit::TableViewCell> cell) {
    if (index < cellViews.size()) cellViews[index] = std::move(cell);
}

std::shared_ptr<kit::TableViewCell> TableCellViewDataSource::cellAtIndex(size_t index) const {
    return index < cellViews.size() ? cellViews[index] : nullptr;
}

std::shared_ptr<kit::TableViewCell> TableCellViewDataSource::cellForRow(kit::TableView&, kit::IndexPath path) {
    return path.row >= 0 ? cellAtIndex(static_cast<size_t>(path.row)) : nullptr;
}
