// The detail view of a hotel: the place detail view with, in front of its blocks, the booking
// call, the stay row over the room table and, in place of the description, the hotel picture
// with the introduction; the booking steps sit over the bottom bar.
#pragma once

#include <memory>
#include <string>

#include "hotel/screens/hotel_pickers.h"
#include "hotel/screens/hotel_tao_can_table_view.h"
#include "kit/ui/containers/table_view.h"
#include "search/screens/detail/poi_detail_base_view.h"
#include "ui/labels/label_img_view.h"

class CellTableView;
class HotelDetailViewDataSourceImp;
class HotelMainCellView;
class MaskView;
class TableCellViewDataSource;

namespace kit {
class ImageView;
}

// What the view and its room table tell the hotel detail screen.
class HotelDetailViewDelegate : public HotelTaoCanTableViewDelegate {
public:
    virtual void hotelPictureClicked() = 0;
    virtual void descriptionClicked() = 0;
    // Only for a stay that differs from the one shown.
    virtual void dateChangedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) = 0;
};

class HotelDetailView : public PoiDetailBaseView,
                        public ResizeListener,
                        public SelectTimeViewDelegate,
                        public LabelImgViewDelegate,
                        public kit::TableViewDelegate {
public:
    static constexpr int kBookingVendorId = 1999;
    static constexpr float kStayRowHeight = 60, kChevronRoom = 20;

    using PoiDetailBaseView::PoiDetailBaseView;
    // The data source and the screen as in the place detail, plus their hotel sides.
    static std::shared_ptr<HotelDetailView> initWithDataSource(std::shared_ptr<HotelDetailViewDataSourceImp> dataSource,
                                                               std::weak_ptr<PoiDetailBaseViewDelegate> delegate,
                                                               std::weak_ptr<HotelDetailViewDelegate> hotelDelegate);
    std::string className() const override { return "HotelDetailView"; }

    // ---- hooks of the place detail ----
    // The booking call, the stay and rooms, then the common blocks.
    void addDetailViewWithY(float y) override;
    // The picture and the introduction; 0 while nothing is known yet.
    float addDescriptionViewToView(kit::View& block) override;
    // The booking steps over the common bottom buttons.
    std::shared_ptr<kit::View> getBottomToolBtnView() override;

    // ---- what the screen calls ----
    // After new room offers: a new stay row, the room table refreshed, the table fitted.
    void refresFangXingTaoCanView();
    // The hotel picture again, faded in.
    void refreshBottomDesImageView();
    // Every block below the top part built again (after a resent retrieve succeeded).
    void refreshFangXingAndDescriptonView();
    void hideSelectDateViewIfNecessary();

    // ---- what the parts report ----
    void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) override;
    void okButtonClickedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) override;
    // The room table changed its height inside its open animation: everything below moves
    // with it, and this view commits the animation.
    void resized(kit::View& view) override;
    void animationDidStop(const std::string& name, bool finished);
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView&, int) override { return 0.1f; }
    std::optional<float> heightForFooter(kit::TableView&, int) override { return 0.1f; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override;
    std::shared_ptr<kit::View> viewForFooter(kit::TableView& table, int) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    // The booking telephone text of vendor 1999, when there is one.
    static std::optional<std::string> bookingNumberText();

    std::shared_ptr<MaskView> selectTimeMaskView;
    std::shared_ptr<kit::View> hotelRoomBorderView;
    std::shared_ptr<CellTableView> dateAndRoomTypeTable;
    std::shared_ptr<TableCellViewDataSource> dateAndRoomTypeTableDataSource;
    std::shared_ptr<HotelMainCellView> checkDateView;
    std::shared_ptr<HotelTaoCanTableView> roomTypeView;
    float roomTypeViewOldHeight = 0;
    std::shared_ptr<kit::ImageView> desImageView;
    std::shared_ptr<LabelImgView> bookingButton;

private:
    std::shared_ptr<HotelDetailView> hotelSelf();
    float addHotelRoomViewWithY(float y);
    std::shared_ptr<kit::TableViewCell> makeStayCell();
    void fitDateAndRoomTypeTable();
    void showSelectDateView();

    std::weak_ptr<HotelDetailViewDataSourceImp> hotelSource_;
    std::weak_ptr<HotelDetailViewDelegate> hotelDelegate_;
};
