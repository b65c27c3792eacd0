// The hotel list: one page of bookable hotels of a city for a stay, a position and a filter.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/requests/data_list_request.h"
#include "hotel/records/hotel_list_result.h"
#include "kit/base/geometry.h"

class HotelListRequest : public DataListRequest {
public:
    static constexpr const char* kFieldCodes = "000102030405060708090a0b1213141516175357";

    HotelListRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    void setCheckIn(std::optional<std::string> value) { checkin = std::move(value); }
    void setCheckOut(std::optional<std::string> value) { checkout = std::move(value); }
    // The user's position sent with a first page; (0, 0) keeps the device's own.
    void setLocation(kit::Point point) { location = point; }

    std::shared_ptr<HotelListResult> hotelListResult() const {
        return std::dynamic_pointer_cast<HotelListResult>(result());
    }

    std::optional<std::string> checkin, checkout;
    kit::Point location;

protected:
    // The place pieces, then "&i=…&checkin=…&checkout=…", the filter and the metadata versions.
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void resetForFilterRequest() override;
    std::shared_ptr<DataListResult> makeResult() const override;

private:
    void useLocation();
};
