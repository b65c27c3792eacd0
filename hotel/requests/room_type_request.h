// Asks the partner service what a room package costs for a stay and which arrival options it has.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotel/records/room_type_dynamic_info.h"
#include "hotel/requests/request_fields.h"
#include "protocol/base_request.h"
#include "protocol/request_result.h"

class Xmap;

class RoomTypeResult : public RequestResult {
public:
    // Pairs in map order: 0 code, 1 description, 2 unit price, 3 bookable rooms, 4 the rule,
    // 5 guest type, 6 first-night price, 7 least rooms; a value of another kind is skipped
    // (an integer price counts as a price).
    void parseResultWithXmap(const Xmap& map);
    static void parseGuaranteeRuleWithXmap(const Xmap& map, GuaranteeRule& rule);

    int32_t responseCode = 0;
    std::optional<std::string> responseDes;
    std::shared_ptr<RoomTypeDynamicInfo> roomTypeDynamicInfo = std::make_shared<RoomTypeDynamicInfo>();
};

// No action type, version 0, the partner service's URL; "&task=1" and the six fields.
class RoomTypeRequest : public BaseRequest {
public:
    RoomTypeRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    std::optional<std::string> vendorid, hotelid, roomid, pkgid, checkindate, checkoutdate;

    // The fields in the order they travel.
    static const std::array<RequestTextField<RoomTypeRequest>, 6> kFields;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
