#include "hotel/requests/room_type_request.h"

#include "context/context.h"
#include "context/server_url_list.h"
#include "protocol/xobject.h"

namespace {

std::optional<double> numberOf(const std::shared_ptr<Xobject>& value) {
    if (auto d = xobject_cast<Xdouble>(value)) return d->doubleValue;
    if (auto i = xobject_cast<Xint>(value)) return static_cast<double>(i->value);
    return std::nullopt;
}

void appendOptions(const std::shared_ptr<Xobject>& value,
                   std::vector<std::shared_ptr<ReservationTimeOption>>& options) {
    auto array = xobject_cast<Xarray>(value);
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto option = std::make_shared<ReservationTimeOption>();
        if (auto map = xobject_cast<Xmap>(element)) option->parseWithXmap(*map);
        else continue;  // not an option at all
        options.push_back(std::move(option));
    }
}

}  // namespace

void RoomTypeResult::parseGuaranteeRuleWithXmap(const Xmap& map, GuaranteeRule& rule) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        switch (pair.key) {
            case 1:
                if (auto n = xobject_cast<Xint>(pair.xObject))
                    rule.needGuaranteeCount = static_cast<int32_t>(n->value);
                break;
            case 2: appendOptions(pair.xObject, rule.reservationTimeOptions1); break;
            case 3: appendOptions(pair.xObject, rule.reservationTimeOptions2); break;
            default: break;
        }
    }
}

void RoomTypeResult::parseResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    auto& info = *roomTypeDynamicInfo;
    for (const auto& pair : *map.xkeyValuePairArray) {
        if (!pair.xObject) continue;
        auto number = xobject_cast<Xint>(pair.xObject);
        auto text = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 0: if (number) responseCode = static_cast<int32_t>(number->value); break;
            case 1: if (text) responseDes = text->string; break;
            case 2: if (auto d = numberOf(pair.xObject)) info.unitPrice = *d; break;
            case 3: if (number) info.numOfCanBeOrder = static_cast<int32_t>(number->value); break;
            case 4:
                if (auto rule = xobject_cast<Xmap>(pair.xObject))
                    parseGuaranteeRuleWithXmap(*rule, *info.guaranteeRule);
                break;
            case 5: if (text) info.guestType = text->string; break;
            case 6: if (auto d = numberOf(pair.xObject)) info.oneRoomFirstNightPrice = *d; break;
            case 7: if (number) info.numOfLeastOrder = static_cast<int32_t>(number->value); break;
            default: break;
        }
    }
}

const std::array<RequestTextField<RoomTypeRequest>, 6> RoomTypeRequest::kFields{{
    {"vendorid", &RoomTypeRequest::vendorid},
    {"hotelid", &RoomTypeRequest::hotelid},
    {"roomid", &RoomTypeRequest::roomid},
    {"pkgid", &RoomTypeRequest::pkgid},
    {"checkindate", &RoomTypeRequest::checkindate},
    {"checkoutdate", &RoomTypeRequest::checkoutdate},
}};

RoomTypeRequest::RoomTypeRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    if (auto& list = Context::current().serverUrlList()) requestUrl = list->urlThirdParty;
}

void RoomTypeRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    requestParameter_ += "&task=1";
    appendRequestFields(requestParameter_, *this, kFields);
}

void RoomTypeRequest::resetParaForNewRequest() {
    BaseRequest::resetParaForNewRequest();
    setResult(std::make_shared<RoomTypeResult>());
}

void RoomTypeRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    if (!map || data.empty()) return;
    if (auto result = std::dynamic_pointer_cast<RoomTypeResult>(this->result())) result->parseResultWithXmap(*map);
}
