// A cinema's films in its detail: a title row, three rows and an expanding row.
#pragma once

#include <memory>
#include <vector>

#include "channels/records/channel_records.h"
#include "channels/screens/detail_rows_table.h"
#include "channels/records/dynamic_poi_delegate.h"

class FilmTableView : public CollapsedRowsTable {
public:
    FilmTableView(const kit::Rect& frame, std::vector<std::shared_ptr<DataListItem>> dataSource,
                  std::weak_ptr<DynamicPoiDelegate> delegate);
    std::string className() const override { return "FilmTableView"; }
    void setDataSource(std::vector<std::shared_ptr<DataListItem>> dataSource) { dataSource_ = std::move(dataSource); }
    void reloadData() override;
    // The next cell request reloads a shown cell (its picture arrived).
    void setWillReloadCell(bool will) { willReloadCell_ = will; }
    void reloadRow(int row);

private:
    std::vector<std::shared_ptr<DataListItem>> dataSource_;
    std::weak_ptr<DynamicPoiDelegate> delegate_;
    bool willReloadCell_ = false;
};
