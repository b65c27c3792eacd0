// The tables of a place's dynamic data in its detail: they do not scroll and report the
// height that shows every row, so the detail can stack them. The base lists shows and
// exhibitions (and, in a subclass, coupons) as one-line summaries with a tag icon.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/records/dynamic_poi_delegate.h"
#include "kit/ui/containers/table_view.h"

class ChannelRecord;
class Poi;
namespace kit {
class Image;
}

class DynamicPoiBaseTable : public kit::TableView {
public:
    static constexpr float kRowHeight = 45;

    // Rows from a flat list of triples: position in the place's abstracts, type, summary.
    DynamicPoiBaseTable(const kit::Rect& frame, std::vector<std::string> dataSource,
                        std::weak_ptr<DynamicPoiDelegate> delegate);
    ~DynamicPoiBaseTable() override;
    std::string className() const override { return "DynamicPoiBaseTable"; }

    float totalHeight() const { return totalHeight_; }
    int cellCount() const { return cellCount_; }
    const std::vector<float>& cellHeightArray() const { return cellHeightArray_; }
    void setDynamicPoiDelegate(std::weak_ptr<DynamicPoiDelegate> delegate) { dynamicPoiDelegate_ = std::move(delegate); }
    // Counts the rows again and lays the table out.
    virtual void reloadTable();

    // Three strings per abstract of the type, in the place's order.
    static std::vector<std::string> getDynamicPoiArray(int type, const Poi& poi);
    // The records of the place's group-purchase abstracts that have one.
    static std::vector<std::shared_ptr<ChannelRecord>> getGroupPurchaseArrayFromPOI(const Poi& poi);
    // The tag icon of a channel type; nothing for a type without one.
    static std::shared_ptr<kit::Image> getImageWithDty(int type);

    // The table's answers; subclasses answer for their own rows.
    virtual int rowCount() const { return cellCount_; }
    virtual float rowHeightAt(int row) const;
    virtual std::shared_ptr<kit::TableViewCell> cellAt(int row);
    virtual void rowTapped(int row);

protected:
    // Only wires the table to itself: a subclass sets itself up.
    DynamicPoiBaseTable(const kit::Rect& frame, std::weak_ptr<DynamicPoiDelegate> delegate);
    void setCellContent(kit::TableViewCell& cell, int row);
    float calculateTotalHeight();
    // A 1-point separator across the table at the height.
    void addSeparator(kit::View& view, float y) const;

    std::weak_ptr<DynamicPoiDelegate> dynamicPoiDelegate_;
    std::vector<std::string> cellDataSource_;
    int cellCount_ = 0;
    std::vector<float> cellHeightArray_;
    float totalHeight_ = 0;

private:
    class Answers;
    std::shared_ptr<Answers> answers_;
};

// The coupon block: one row for the first coupon abstract, in a block as high as one row per
// abstract; a tap reports that abstract's position as a number.
class DynamicCouponTableView : public DynamicPoiBaseTable {
public:
    using DynamicPoiBaseTable::DynamicPoiBaseTable;
    std::string className() const override { return "DynamicCouponTableView"; }
    int rowCount() const override { return cellCount_ > 0 ? 1 : 0; }
    void rowTapped(int row) override;
};

// The group purchases and films of a place: a title, at most three rows and a row that shows
// every record once tapped.
class CollapsibleRecordsTable : public DynamicPoiBaseTable {
public:
    static constexpr float kHeaderHeight = 45, kMoreRowHeight = 45;
    static constexpr size_t kCollapsedRows = 3;

    bool hasMore() const { return hasMore_; }
    bool showMore() const { return showMore_; }
    bool needShowMoreButton() const { return hasMore_ && !showMore_; }
    void setWillReloadCell(bool will) { willReloadCell_ = will; }
    bool willReloadCell() const { return willReloadCell_; }
    void reloadTable() override;

    int rowCount() const override;
    float rowHeightAt(int row) const override;
    std::shared_ptr<kit::TableViewCell> cellAt(int row) override;
    void rowTapped(int row) override;

protected:
    CollapsibleRecordsTable(const kit::Rect& frame, std::weak_ptr<DynamicPoiDelegate> delegate);
    virtual size_t recordCount() const = 0;
    virtual float recordRowHeight() const = 0;
    virtual std::shared_ptr<kit::View> createRecordView(size_t index) = 0;
    virtual std::shared_ptr<kit::View> createMoreView() = 0;
    virtual void reportTap(std::optional<size_t> index) = 0;
    void createHeaderView(const std::string& title);

    bool hasMore_ = false;
    bool showMore_ = false;
    bool willReloadCell_ = false;
};
