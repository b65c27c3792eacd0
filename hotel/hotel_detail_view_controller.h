// The detail screen of a hotel for a stay.
#pragma once

#include <memory>

#include "kit/base/date.h"
#include "search/poi.h"
#include "ui/base_view_controller.h"

class HotelDetailViewController : public BaseViewController {
public:
    // The hotel pointer is taken by value and moved into the member, so the caller's pointer is
    // copied only once.
    HotelDetailViewController(std::shared_ptr<Poi> hotel, bool shouldReplace, bool showRightButton,
                              kit::Date checkInDate, kit::Date checkOutDate)
        : hotel(std::move(hotel)), shouldReplace(shouldReplace), showRightButton(showRightButton),
          checkInDate(checkInDate), checkOutDate(checkOutDate) {}
    std::string className() const override { return "HotelDetailViewController"; }

    // All fields are public and are set only by the constructor.
    std::shared_ptr<Poi> hotel;
    bool shouldReplace;
    bool showRightButton;
    kit::Date checkInDate;
    kit::Date checkOutDate;
};
