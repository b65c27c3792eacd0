#include "channels/screens/dynamic_poi_base_table.h"

#include <cstdlib>

#include "channels/records/dynamic_poi_abstract.h"
#include "search/records/poi.h"

DynamicPoiBaseTable::DynamicPoiBaseTable(const kit::Rect& frame, std::vector<std::string> dataSource,
                                         std::weak_ptr<DynamicPoiDelegate> delegate)
    : DetailRowsTable(frame), delegate_(std::move(delegate)), dataSource_(std::move(dataSource)) {
    reloadData();
}

void DynamicPoiBaseTable::reloadData() {
    std::vector<Row> rows;
    for (size_t n = 0; n + 2 < dataSource_.size(); n += 3) {
        std::string index = dataSource_[n];
        // Raw pointer: the row lives inside this table.
        rows.push_back({dataSource_[n + 2], kRowHeight, [this, index] { rowTapped(index); }});
    }
    layoutRows(0, "", rows);
}

void DynamicPoiBaseTable::rowTapped(const std::string& index) {
    if (auto d = delegate_.lock()) d->dyPoiCellClicked(index);
}

void DynamicCouponTableView::rowTapped(const std::string& index) {
    if (auto d = delegate_.lock()) d->dyCouponCellClicked(std::atoi(index.c_str()));
}

std::vector<std::string> DynamicPoiBaseTable::getDynamicPoiArray(int type, const Poi& poi) {
    std::vector<std::string> list;
    for (size_t n = 0; n < poi.dyPoiAbstractArray.size(); ++n) {
        const auto& abstract = poi.dyPoiAbstractArray[n];
        if (!abstract || abstract->type != type) continue;
        list.push_back(std::to_string(n));
        list.push_back(std::to_string(abstract->type));
        list.push_back(abstract->abstractInfo.value_or(""));
    }
    return list;
}

std::vector<std::shared_ptr<ChannelRecord>> DynamicPoiBaseTable::getGroupPurchaseArrayFromPOI(const Poi& poi) {
    std::vector<std::shared_ptr<ChannelRecord>> list;
    for (const auto& abstract : poi.dyPoiAbstractArray)
        if (abstract && abstract->type == DynamicPoiAbstract::kGroupPurchase && abstract->result)
            list.push_back(abstract->result);
    return list;
}
