// The hotel screen: its city is chosen through the select-city screen.
#pragma once

#include "mapdata/screens/select_city_controller.h"
#include "ui/base/base_view_controller.h"

class HotelMainView : public BaseViewController, public SelectCityDelegate {
public:
    // The hotel home screen of a city (-1: none chosen yet).
    explicit HotelMainView(int cityId = -1) : hotelCityId(cityId) {}
    std::string className() const override { return "HotelMainView"; }

    // The select-city screen's answer: the hotel city, with position and filters reset.
    void selectCityWithCityId(int cityId) override;
    // Pushes the select-city screen once (until this screen shows again) and records "HAB".
    void switchHotelCity();
    void viewWillAppear(bool animated) override;

    int hotelCityId = -1;

private:
    bool selectCityPushed_ = false;
};
