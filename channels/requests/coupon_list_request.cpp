/*
 * Reads the coupon answer of one place into a CouponListResult and drives the coupon request. The
 * request's parsed map goes from the response head down to the total and then to each coupon.
 * Every new request installs a fresh result, so coupons of an earlier send never mix with those of
 * the next.
 */
#include "channels/requests/coupon_list_request.h"

void CouponListResult::parseCouponListResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // The response code and text are taken by the shared head reader; any other key is looked
        // at here.
        if (readResponseHead(pair, responseCode, responseDes)) continue;
        // A payload of another type casts to null, and the callee returns at once on null.
        if (pair.key == 2) parseCouponInfoWithXmap(xobject_cast<Xmap>(pair.xObject).get());
    }
}

void CouponListResult::parseCouponInfoWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 0) {
            if (auto v = xobject_cast<Xint>(pair.xObject)) totalNum = v->value;
        } else if (pair.key == 1) {
            parseCouponArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get());
        }
    }
}

void CouponListResult::parseCouponArrayWithXarray(const Xarray* array) {
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        // Elements that are not maps are skipped, so the list can be shorter than the array.
        if (!map) continue;
        auto coupon = std::make_shared<Coupon>();
        coupon->parseCouponWithXmap(map.get());
        // Coupons are appended, not replaced: parsing twice into one result doubles the list.
        couponArray.push_back(std::move(coupon));
    }
}

CouponListRequest::CouponListRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 22;
    nf = "00010203";
    setResult(std::make_shared<CouponListResult>());
}

void CouponListRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    // A fresh result after the base reset keeps the next answer from being appended to the old
    // coupons.
    setResult(std::make_shared<CouponListResult>());
}

void CouponListRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    // An empty body is ignored, leaving the result as it was.
    if (!map || data.empty()) return;
    if (auto coupons = couponResult()) coupons->parseCouponListResultWithXmap(map.get());
}
