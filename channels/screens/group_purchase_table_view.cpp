#include "channels/screens/group_purchase_table_view.h"

GroupPurchaseTableView::GroupPurchaseTableView(const kit::Rect& frame,
                                               std::vector<std::shared_ptr<ChannelRecord>> dataSource,
                                               std::weak_ptr<DynamicPoiDelegate> delegate)
    : CollapsedRowsTable(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {
    reloadData();
}

void GroupPurchaseTableView::reloadData() {
    std::weak_ptr<DynamicPoiDelegate> delegate = delegate_;
    auto purchase = [&](size_t n) {
        auto item = dataSource_[n];
        return Row{"团购 " + std::to_string(n + 1), kRowHeight, [delegate, item] {
                       if (auto d = delegate.lock()) d->dyGroupPurchase(item);
                   }};
    };
    layoutItems(dataSource_.size(), purchase, "团购", "查看全部团购", [delegate] {
        if (auto d = delegate.lock()) d->dyGroupPurchase(nullptr);
    });
}
