// The hotel screen: its city is chosen through the select-city screen.
#pragma once

#include "ui/base_view_controller.h"

class HotelMainView : public BaseViewController {
public:
    // The hotel home screen of a city (-1: none chosen yet).
    explicit HotelMainView(int cityId = -1) : hotelCityId(cityId) {}
    std::string className() const override { return "HotelMainView"; }

    // The select-city screen's answer: the hotel city, with position and filters reset.
    void selectCityWithCityId(int cityId);
    // Records "HAB"; pushing the select-city screen joins with it.
    void switchHotelCity();

    int hotelCityId = -1;
};
