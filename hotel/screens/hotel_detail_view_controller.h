// The detail screen of a hotel for a stay, over the place detail controller.
#pragma once

#include <memory>

#include "kit/base/date.h"
#include "search/records/hotel_poi.h"
#include "search/screens/poi_detail_base_controller.h"

class HotelDetailView;

class HotelDetailViewController : public PoiDetailBaseController {
public:
    HotelDetailViewController(std::shared_ptr<Poi> hotel, bool shouldReplace, bool showRightButton,
                              kit::Date checkInDate, kit::Date checkOutDate)
        : PoiDetailBaseController(hotel, shouldReplace, showRightButton), hotel(std::move(hotel)),
          checkInDate(checkInDate), checkOutDate(checkOutDate) {}
    // The hotel list's way: no replacing, with the map button.
    HotelDetailViewController(std::shared_ptr<HotelPoi> hotel, kit::Date checkInDate, kit::Date checkOutDate)
        : HotelDetailViewController(std::static_pointer_cast<Poi>(hotel), false, true, checkInDate, checkOutDate) {}
    std::string className() const override { return "HotelDetailViewController"; }

    bool poiRequestIsSuccess() override { return poi && poi->isNewwest; }
    void addPoiDetailBaseView() override;
    PoiDetailBaseView* getPoiDetailBaseView() override;

    std::shared_ptr<Poi> hotel;
    kit::Date checkInDate;
    kit::Date checkOutDate;
    std::shared_ptr<HotelDetailView> hotelDetailView;
    std::shared_ptr<PoiDetailBaseViewDataSource> dataSource;
};
