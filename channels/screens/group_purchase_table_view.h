// The group purchases sold at a place, in its detail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/channel_records.h"
#include "channels/screens/dynamic_poi_base_table.h"

class GroupPurchaseTableView : public CollapsibleRecordsTable {
public:
    static constexpr float kRecordRowHeight = 60;

    GroupPurchaseTableView(const kit::Rect& frame, std::vector<std::shared_ptr<ChannelRecord>> dataSource,
                           std::weak_ptr<DynamicPoiDelegate> delegate);
    std::string className() const override { return "GroupPurchaseTableView"; }

    // "本单来自：<name>" of the deal's partner; nothing for a partner not in the registry.
    static std::optional<std::string> getSourceName(int dataSource);
    std::shared_ptr<kit::View> createCellView(const GroupPurchase& deal) const;

protected:
    size_t recordCount() const override { return records_.size(); }
    float recordRowHeight() const override { return kRecordRowHeight; }
    std::shared_ptr<kit::View> createRecordView(size_t index) override;
    std::shared_ptr<kit::View> createMoreView() override;
    void reportTap(std::optional<size_t> index) override;

private:
    std::vector<std::shared_ptr<ChannelRecord>> records_;
};
