// The hotel search shared by its screens: the stay and the city of the last home screen.
#pragma once

#include <optional>

#include "kit/base/date.h"

class HotelMainViewData {
public:
    std::optional<kit::Date> checkInDate;
    std::optional<kit::Date> checkOutDate;
    // The city of the last hotel home screen (0 before any); the hotel list stamps it into the
    // hotels it opens.
    int currentHotelCityId = 0;
};
