// A place's shows, exhibitions or coupons in its detail, one row per abstract.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/screens/detail_rows_table.h"
#include "channels/records/dynamic_poi_delegate.h"

class Poi;

class DynamicPoiBaseTable : public DetailRowsTable {
public:
    static constexpr float kRowHeight = 45;
    // Rows from a flat list of triples: index in the place's abstracts, type, summary text.
    DynamicPoiBaseTable(const kit::Rect& frame, std::vector<std::string> dataSource,
                        std::weak_ptr<DynamicPoiDelegate> delegate);
    std::string className() const override { return "DynamicPoiBaseTable"; }
    void reloadData();

    // Three strings per abstract of the type, in the order of the place's list.
    static std::vector<std::string> getDynamicPoiArray(int type, const Poi& poi);
    // The records of the place's group purchase abstracts that have one.
    static std::vector<std::shared_ptr<ChannelRecord>> getGroupPurchaseArrayFromPOI(const Poi& poi);

protected:
    virtual void rowTapped(const std::string& index);
    std::weak_ptr<DynamicPoiDelegate> delegate_;

private:
    std::vector<std::string> dataSource_;
};

// Coupon rows: a tap reports the coupon's index as a number.
class DynamicCouponTableView : public DynamicPoiBaseTable {
public:
    using DynamicPoiBaseTable::DynamicPoiBaseTable;
    std::string className() const override { return "DynamicCouponTableView"; }

protected:
    void rowTapped(const std::string& index) override;
};
