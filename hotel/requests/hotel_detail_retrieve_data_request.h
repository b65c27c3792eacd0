// Completes a hotel record: asks for the fields it still lacks and its packages for a stay.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/base/date.h"
#include "protocol/data_operate_request.h"
#include "search/records/hotel_poi.h"

class HotelDetailRetrieveDataRequest : public RetrieveDataOperateRequest {
public:
    HotelDetailRetrieveDataRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction,
                                   std::shared_ptr<HotelPoi> hotelPoi);

    // The keys of the fields the record lacks: an absent value, an empty list, and for the
    // location a zero coordinate ("0304").
    static std::string getNeedFieldStringOfHotelPoi(const HotelPoi& hotel);

    void setCheckInDate(std::optional<kit::Date> date) { checkInDate = date; }
    void setCheckOutDate(std::optional<kit::Date> date) { checkOutDate = date; }
    // The stay as "yyyy-MM-dd"; nothing without a date.
    std::optional<std::string> checkin() const;
    std::optional<std::string> checkout() const;
    // The answer fills this record rather than a new one (call right after the send).
    void pointResultAtHotel();

    std::shared_ptr<HotelPoi> hotelPoi;
    std::optional<kit::Date> checkInDate, checkOutDate;

protected:
    void createQueryPara() override;
    void appendOwnPieces() override;
};
