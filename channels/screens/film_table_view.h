// The films showing at a cinema, in its detail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/channel_records.h"
#include "channels/screens/dynamic_poi_base_table.h"

class FilmTableView : public CollapsibleRecordsTable {
public:
    FilmTableView(const kit::Rect& frame, std::vector<std::shared_ptr<DataListItem>> dataSource,
                  std::weak_ptr<DynamicPoiDelegate> delegate);
    std::string className() const override { return "FilmTableView"; }
    // The films again (a reload of the place); call reloadTable after.
    void setDataSource(std::vector<std::shared_ptr<DataListItem>> dataSource) { records_ = std::move(dataSource); }
    std::shared_ptr<kit::View> getCellViewWithDataSource(const std::shared_ptr<Film>& film);
    // Rebuilds one shown row whose picture arrived (set willReloadCell first to fade it in).
    void reloadRow(int row);
    // The rows rebuilt that way, in order.
    const std::vector<int>& reloadedRows() const { return reloadedRows_; }

protected:
    size_t recordCount() const override { return records_.size(); }
    float recordRowHeight() const override;
    std::shared_ptr<kit::View> createRecordView(size_t index) override;
    std::shared_ptr<kit::View> createMoreView() override;
    void reportTap(std::optional<size_t> index) override;

private:
    std::vector<std::shared_ptr<DataListItem>> records_;
    std::vector<int> reloadedRows_;
};
