// The recent-routes box of the route search screen: a "近期搜索路线" header and the newest ten routes.
#pragma once

#include "transit/screens/routes/input/history_line_table_base_data_source.h"

class HistoryLineTableDataSource : public HistoryLineTableBaseDataSource {
public:
    static constexpr const char* kHeader = "近期搜索路线";
    static constexpr const char* kMore = "更多";
    static constexpr int kMaxCellCount = 10;

    // 0 without routes, else the header plus at most ten routes.
    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    // "更多" with the chevron to its right, the shorter centred on the taller.
    std::shared_ptr<kit::View> getRightAccessoryView() const;
};
