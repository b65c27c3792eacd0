// The scroll view of the partner order list: a block with the "团购订单" header and one row per
// partner, and optionally a block with the hotel order entry below it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"

namespace kit {
class Image;
class TableViewCell;
}  // namespace kit
class CellTableView;
class TableCellViewDataSource;

class OrderListViewDataSource {
public:
    virtual ~OrderListViewDataSource() = default;
    virtual int getGroupPurchaseCorpEntryCount() = 0;
    // The partner's caption and row image; nothing beyond the list.
    virtual std::optional<std::string> getGroupPurchaseCorpEntryTitleIndex(int index) = 0;
    virtual std::shared_ptr<kit::Image> getLongLogoEntryTitleIndex(int index) = 0;
};

class OrderListViewDelegate {
public:
    virtual ~OrderListViewDelegate() = default;
    virtual void groupPurchaseCorpEntryClickedWithIndex(int index) = 0;
    virtual void hotelEntryClicked() = 0;
};

class OrderListView : public kit::ScrollView, public kit::TableViewDelegate {
public:
    static constexpr int kPartnerTableTag = 0;
    static constexpr int kHotelTableTag = 1;

    static std::shared_ptr<OrderListView> initWithDataSource(std::weak_ptr<OrderListViewDataSource> dataSource,
                                                             std::weak_ptr<OrderListViewDelegate> delegate,
                                                             bool showHotelOrderEntry);
    OrderListView(std::weak_ptr<OrderListViewDataSource> dataSource, std::weak_ptr<OrderListViewDelegate> delegate);
    ~OrderListView() override;
    std::string className() const override { return "OrderListView"; }

    // A partner row: the image at its own size, the caption beside it, the chevron at the end.
    std::shared_ptr<kit::TableViewCell> getGroupCorpCellViewWithImage(const std::shared_ptr<kit::Image>& image,
                                                                      const std::optional<std::string>& title);
    // The two blocks at the given y; the second is null without the hotel entry.
    std::shared_ptr<kit::View> getFirstViewWithY(float y);
    std::shared_ptr<kit::View> getSecondViewWithY(float y);

    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    const std::shared_ptr<CellTableView>& table1() const { return table1_; }
    const std::shared_ptr<CellTableView>& table2() const { return table2_; }
    const std::shared_ptr<kit::View>& firstBlock() const { return firstBlock_; }
    const std::shared_ptr<kit::View>& secondBlock() const { return secondBlock_; }

private:
    std::shared_ptr<CellTableView> makeTable(int tag, const std::shared_ptr<TableCellViewDataSource>& rows);
    std::shared_ptr<kit::View> border(const std::shared_ptr<CellTableView>& table, float y);

    std::weak_ptr<OrderListViewDataSource> dataSource_;
    std::weak_ptr<OrderListViewDelegate> delegate_;
    std::shared_ptr<TableCellViewDataSource> table1DataSource_, table2DataSource_;
    std::shared_ptr<CellTableView> table1_, table2_;
    std::shared_ptr<kit::View> firstBlock_, secondBlock_;
};
