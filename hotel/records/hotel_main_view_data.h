// Check-in and check-out dates of the hotel search.
#pragma once

#include <optional>

#include "kit/base/date.h"

class HotelMainViewData {
public:
    std::optional<kit::Date> checkInDate;
    std::optional<kit::Date> checkOutDate;
};
