// The room packages of a hotel for the stay: one row per package with its booking button, at
// most four until expanded, an empty row, or a reload row after a network failure.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"
#include "kit/ui/containers/table_view.h"
#include "search/records/hotel_poi.h"
#include "ui/base/resize_listener.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class HotelTaoCanTableViewDelegate {
public:
    virtual ~HotelTaoCanTableViewDelegate() = default;
    virtual void orderBtnClicked(int packageIndex) = 0;
    virtual void reloadCellClicked() = 0;
};

// The package questions of the table, always over the hotel's current shown list.
class HotelTaoCanTableDataSourceImp {
public:
    explicit HotelTaoCanTableDataSourceImp(std::shared_ptr<HotelPoi> hotel) : hotelPoi(std::move(hotel)) {}

    int recordNum() const;
    // Rooms left (0: full); 0 outside the list.
    int isFull(int i) const;
    std::optional<std::string> roomType(int i) const;
    // Bed, breakfast, broadband, floor and area, blank-separated.
    std::optional<std::string> roomInfo(int i) const;
    std::optional<std::string> roomPrice(int i) const;
    bool needGuarantee(int i) const;
    std::optional<std::string> briefDescription(int i) const;
    std::optional<std::string> vendorName(int i) const;
    bool needReload() const { return needReload_; }
    void setNeedReload(bool need) { needReload_ = need; }

    std::shared_ptr<HotelPoi> hotelPoi;

private:
    std::shared_ptr<FangXingTaoCan> at(int i) const;
    bool needReload_ = false;
};

class HotelTaoCanTableView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static constexpr int kCollapsedRows = 4;
    static constexpr float kPlainRowHeight = 75, kBriefRowHeight = 90, kSmallRowHeight = 50;

    static std::shared_ptr<HotelTaoCanTableView> initWithDelegate(std::weak_ptr<HotelTaoCanTableViewDelegate> delegate,
                                                                  std::weak_ptr<HotelTaoCanTableDataSourceImp> dataSource);
    std::string className() const override { return "HotelTaoCanTableView"; }

    void setResizeListener(std::weak_ptr<ResizeListener> listener) { resizeListener_ = std::move(listener); }
    // After the packages or the expansion changed: rows rebuilt, heights in an animation.
    void refreshHoteDetailTable();

    int cellCount() const;
    bool needRefresh() const;
    float calculateTotalHeight() const;
    float getTotalCellHeightWithCellCount(int n) const;
    float getCellHeightWithRow(int row) const;
    bool hasBriefDescriptionWithRow(int row) const;
    // The text the booking button of n rooms left shows; also its skin image's key.
    static std::string orderButtonTitle(int roomsLeft);

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void orderButtonClicked(kit::Control& button);

    bool hasMore() const { return hasMore_; }
    bool showMore() const { return showMore_; }
    bool isShowingReload() const { return isShowingReload_; }
    float totalHeight() const { return totalHeight_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::vector<std::shared_ptr<kit::View>>& roomInfoViewArray() const { return roomInfoViewArray_; }

private:
    void build();
    void initRoomInfoViewArray();
    std::shared_ptr<kit::View> createRoomInfoViewWithRect(float width, int index, float* height);
    std::shared_ptr<kit::View> createMoreViewWithRect(const kit::Rect& rect);
    bool expandRowShown() const;
    std::shared_ptr<HotelTaoCanTableDataSourceImp> source() const { return dataSource_.lock(); }

    std::weak_ptr<HotelTaoCanTableViewDelegate> delegate_;
    std::weak_ptr<HotelTaoCanTableDataSourceImp> dataSource_;
    std::weak_ptr<ResizeListener> resizeListener_;
    std::shared_ptr<kit::TableView> tableView_;
    std::vector<std::shared_ptr<kit::View>> roomInfoViewArray_;
    std::vector<float> cellHeightArray_;
    bool hasMore_ = false, showMore_ = false, isShowingReload_ = false;
    float totalHeight_ = 0;
};
