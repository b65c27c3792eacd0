#include "channels/screens/group_purchase_table_view.h"

GroupPurchaseTableView::GroupPurchaseTableView(const kit::Rect& frame,
                                               std::vector<std::shared_ptr<ChannelRecord>> dataSource,
                                               std::weak_ptr<DynamicPoiDelegate> delegate)
    : DetailRowsTable(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    reloadData();
}

void GroupPurchaseTableView::reloadData() {
    std::vector<Row> rows;
    size_t shown = expanded_ ? dataSource_.size() : std::min(dataSource_.size(), kCollapsedRows);
    std::weak_ptr<DynamicPoiDelegate> delegate = delegate_;
    for (size_t n = 0; n < shown; ++n) {
        auto item = dataSource_[n];
        rows.push_back({"团购 " + std::to_string(n + 1), kRowHeight, [delegate, item] {
                            if (auto d = delegate.lock()) d->dyGroupPurchase(item);
                        }});
    }
    if (shown < dataSource_.size()) {
        // Raw pointer: the row lives inside this table.
        rows.push_back({"查看全部团购", kMoreRowHeight, [this, delegate] {
                            expanded_ = true;
                            reloadData();
                            if (auto d = delegate.lock()) d->dyGroupPurchase(nullptr);
                        }});
    }
    layoutRows(dataSource_.empty() ? 0 : kHeaderHeight, "团购", rows);
}
