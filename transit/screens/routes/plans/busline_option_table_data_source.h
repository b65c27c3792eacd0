// A simple list of titled rows with optional icons (the car mode's route preferences).
#pragma once

#include <memory>
#include <vector>

#include "kit/gfx/font.h"
#include "kit/ui/containers/table_view.h"
#include "transit/screens/routes/plans/busline_option_table_cell_data_source_object.h"

class BuslineOptionTableDataSource : public kit::TableViewDataSource {
public:
    static constexpr const char* kReuseIdentifier = "BuslineOptionTableDataSourceIdentifier";
    // Marks the separator a reused cell drops.
    static constexpr int kSeparatorTag = 0x5E9;

    explicit BuslineOptionTableDataSource(std::vector<std::shared_ptr<BuslineOptionTableCellDataSourceObject>> rows)
        : font(kit::Font::system(15)), dataSourceArray(std::move(rows)) {}

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    kit::Font font;
    std::vector<std::shared_ptr<BuslineOptionTableCellDataSourceObject>> dataSourceArray;
};
