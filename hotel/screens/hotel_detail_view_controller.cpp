#include "hotel/screens/hotel_detail_view_controller.h"

#include "hotel/screens/hotel_detail_view.h"
#include "search/screens/detail/poi_detail_base_view_data_source_imp.h"

void HotelDetailViewController::addPoiDetailBaseView() {
    PoiDetailBaseController::addPoiDetailBaseView();
    if (hotelDetailView) return;
    dataSource = std::make_shared<PoiDetailBaseViewDataSourceImp>(poi);
    hotelDetailView = PoiDetailBaseView::initWithDataSource<HotelDetailView>(
        dataSource, std::static_pointer_cast<PoiDetailBaseController>(shared_from_this()));
    hotelDetailView->addSecondPartView();
    view()->addSubview(hotelDetailView);
}

PoiDetailBaseView* HotelDetailViewController::getPoiDetailBaseView() { return hotelDetailView.get(); }
