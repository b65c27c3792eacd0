// The detail view of a hotel: the place detail view with the stay row, the package table, the
// hotel picture with its introduction, and the bottom bar.
#pragma once

#include <memory>

#include "hotel/screens/hotel_pickers.h"
#include "hotel/screens/hotel_tao_can_table_view.h"
#include "search/screens/detail/poi_detail_base_view.h"

class HotelDetailViewDataSourceImp;
class HotelMainCellView;
class MaskView;

// What the view and its package table tell the hotel detail screen.
class HotelDetailViewDelegate : public HotelTaoCanTableViewDelegate {
public:
    virtual void hotelPictureClicked() = 0;
    virtual void descriptionClicked() = 0;
    // Only for a stay that differs from the one shown.
    virtual void dateChangedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) = 0;
};

class HotelDetailView : public PoiDetailBaseView, public ResizeListener, public SelectTimeViewDelegate {
public:
    using PoiDetailBaseView::PoiDetailBaseView;
    // The data source and the screen as in the place detail, plus their hotel sides.
    static std::shared_ptr<HotelDetailView> initWithDataSource(std::shared_ptr<HotelDetailViewDataSourceImp> dataSource,
                                                               std::weak_ptr<PoiDetailBaseViewDelegate> delegate,
                                                               std::weak_ptr<HotelDetailViewDelegate> hotelDelegate);
    std::string className() const override { return "HotelDetailView"; }
    std::shared_ptr<kit::View> getBottomToolBtnView() override { return getBottomButtonsView(); }
    void addDetailViewWithY(float y) override;

    // The stay row and the package table again (after a date change or a booking check).
    void refresFangXingTaoCanView();
    // The hotel picture again, faded in.
    void refreshBottomDesImageView();
    // The packages, the picture and the introduction again (after a reload).
    void refreshFangXingAndDescriptonView();
    void hideSelectDateViewIfNecessary();
    // The stay row's panel.
    void showSelectDateView();
    void okButtonClickedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) override;
    void resized(kit::View& view) override;

    const std::shared_ptr<HotelTaoCanTableView>& taoCanTableView() const { return taoCanTableView_; }
    const std::shared_ptr<HotelMainCellView>& dateCell() const { return dateCell_; }
    const std::shared_ptr<kit::ImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<kit::View>& packageBlock() const { return packageBlock_; }
    const std::shared_ptr<MaskView>& dateMask() const { return dateMask_; }

private:
    float addPackageBlockWithY(float y);
    float addPictureBlockWithY(float y);
    void layOutPackageBlock();
    void fillIntroduction();

    std::weak_ptr<HotelDetailViewDataSourceImp> hotelSource_;
    std::weak_ptr<HotelDetailViewDelegate> hotelDelegate_;
    std::shared_ptr<kit::View> packageBlock_, pictureBlock_;
    std::shared_ptr<HotelMainCellView> dateCell_;
    std::shared_ptr<HotelTaoCanTableView> taoCanTableView_;
    std::shared_ptr<kit::ImageView> pictureView_;
    std::shared_ptr<kit::Label> introductionLabel_;
    std::shared_ptr<MaskView> dateMask_;
};
