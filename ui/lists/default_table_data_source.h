// A table data source of one text row per string, with optional accessory views by row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/table_view.h"

class DefaultTableDataSource : public kit::TableViewDataSource {
public:
    static constexpr const char* kReuseIdentifier = "defaultTableCell";

    DefaultTableDataSource() = default;
    explicit DefaultTableDataSource(std::vector<std::string> items) : labelStringItems(std::move(items)) {}

    std::vector<std::string> labelStringItems;
    std::vector<std::shared_ptr<kit::View>> accessoryViews;
    void setLabelStringItems(std::vector<std::string> items) { labelStringItems = std::move(items); }
    // Inserts at the row, moving later entries down; a row past the end is ignored.
    void setAccessoryView(std::shared_ptr<kit::View> view, int row);

    int numberOfSections(kit::TableView&) override { return 1; }
    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(labelStringItems.size()); }
    // A reused cell drops an accessory that its new row does not have.
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
};
