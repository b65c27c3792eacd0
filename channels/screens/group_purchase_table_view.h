// A place's group purchases in its detail: a title row, three rows and an expanding row.
#pragma once

#include <memory>
#include <vector>

#include "channels/records/channel_records.h"
#include "channels/screens/detail_rows_table.h"
#include "channels/records/dynamic_poi_delegate.h"

class GroupPurchaseTableView : public CollapsedRowsTable {
public:
    GroupPurchaseTableView(const kit::Rect& frame, std::vector<std::shared_ptr<ChannelRecord>> dataSource,
                           std::weak_ptr<DynamicPoiDelegate> delegate);
    std::string className() const override { return "GroupPurchaseTableView"; }
    void reloadData() override;

private:
    std::vector<std::shared_ptr<ChannelRecord>> dataSource_;
    std::weak_ptr<DynamicPoiDelegate> delegate_;
};
