// The detail screen of a hotel for a stay, over the place detail controller.
#pragma once

#include <memory>

#include "kit/base/date.h"
#include "search/screens/poi_detail_base_controller.h"

class HotelDetailView;

class HotelDetailViewController : public PoiDetailBaseController {
public:
    HotelDetailViewController(std::shared_ptr<Poi> hotel, bool shouldReplace, bool showRightButton,
                              kit::Date checkInDate, kit::Date checkOutDate)
        : PoiDetailBaseController(hotel, shouldReplace, showRightButton), hotel(std::move(hotel)),
          checkInDate(checkInDate), checkOutDate(checkOutDate) {}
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
