// The coupons of one place (data type 22) and their answer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/coupon.h"
#include "protocol/poi_request.h"
#include "protocol/request_result.h"

class CouponListResult : public RequestResult {
public:
    // Key 0 code, 1 text, 2 the payload.
    void parseCouponListResultWithXmap(const Xmap* map);
    // Key 0 the place's total, key 1 the coupons.
    void parseCouponInfoWithXmap(const Xmap* map);
    void parseCouponArrayWithXarray(const Xarray* array);

    int responseCode = 0;
    std::optional<std::string> responseDes;
    int64_t totalNum = 0;
    std::vector<std::shared_ptr<Coupon>> couponArray;
};

// Every send asks for the same coupons: the caller sets poiId to the place's id.
class CouponListRequest : public PoiRequest {
public:
    CouponListRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});
    std::shared_ptr<CouponListResult> couponResult() const {
        return std::dynamic_pointer_cast<CouponListResult>(result());
    }

protected:
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
