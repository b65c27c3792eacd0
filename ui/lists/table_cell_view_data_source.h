// A table data source whose rows are ready-made cells.
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/containers/table_view.h"

class TableCellViewDataSource : public kit::TableViewDataSource {
public:
    std::vector<std::shared_ptr<kit::TableViewCell>> cellViews;
    size_t cellCount() const { return cellViews.size(); }

    void addCellView(std::shared_ptr<kit::TableViewCell> cell) { cellViews.push_back(std::move(cell)); }
    // An index past the end is ignored.
    void insertCellView(std::shared_ptr<kit::TableViewCell> cell, size_t at);
    void removeCellViewAtIndex(size_t index);
    void replaceCellViewAtIndex(size_t index, std::shared_ptr<kit::TableViewCell> cell);
    void removeAllCellView() { cellViews.clear(); }
    // Null past the end.
    std::shared_ptr<kit::TableViewCell> cellAtIndex(size_t index) const;

    int numberOfSections(kit::TableView&) override { return 1; }
    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(cellViews.size()); }
    // The stored cell at the row, whatever the section.
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
};
