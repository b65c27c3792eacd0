#include "hotel/requests/hotel_order_operate_request.h"

#include "context/context.h"
#include "context/server_url_list.h"
#include "hotel/stores/hotel_order_local.h"
#include "protocol/xobject.h"

namespace {

void appendPiece(std::string& out, const char* name, const std::string& value) {
    out += '&';
    out += name;
    out += '=';
    out += BaseRequest::withoutParameterBreaks(value);
}

}  // namespace

HotelOrderOperateRequest::HotelOrderOperateRequest(std::weak_ptr<void> delegate,
                                                   FinishedRequestAction finishedRequestAction, std::string op)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)), op(std::move(op)) {
    v = 13;
    if (auto& list = Context::current().serverUrlList()) requestUrl = list->urlHotelOrder;
}

void HotelOrderOperateRequest::resetParaForNewRequest() {
    // No position: the location pieces shrink to "&lt=2".
    lc = 0;
    lx = ly = 0;
    setResult(makeResult());
}

void HotelOrderOperateRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    appendPiece(requestParameter_, "op", op);
    appendOwnPieces();
}

void HotelOrderOperateRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                    const std::vector<uint8_t>& data) {
    if (!map || data.empty()) return;
    if (auto result = std::dynamic_pointer_cast<HotelOrderOperateResult>(this->result()))
        result->parseResultWithXmap(*map);
}

void HotelOrderOperateResult::parseResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        if (!pair.xObject || readResponseHead(pair, responseCode, responseDes)) continue;
        if (pair.key == 2) parsePayload(pair.xObject);
    }
}

void HotelOrderRetrieveOperateResult::parsePayload(const std::shared_ptr<Xobject>& payload) {
    auto array = xobject_cast<Xarray>(payload);
    if (!array) return;
    orderStatusArray.clear();
    if (!array->elementArray) return;
    for (const auto& element : *array->elementArray)
        if (auto number = xobject_cast<Xint>(element)) orderStatusArray.push_back(number->value);
}

void HotelOrderSyncOperateResult::parsePayload(const std::shared_ptr<Xobject>& payload) {
    auto array = xobject_cast<Xarray>(payload);
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        if (!element) continue;
        auto record = std::make_shared<HotelOrderLocal>();
        if (auto map = xobject_cast<Xmap>(element)) record->parseHotelOrderlocalWithXmap(map.get());
        orderArray.push_back(std::move(record));
    }
}

HotelOrderRetrieveOperateRequest::HotelOrderRetrieveOperateRequest(std::weak_ptr<void> delegate,
                                                                   FinishedRequestAction finishedRequestAction)
    : HotelOrderOperateRequest(std::move(delegate), std::move(finishedRequestAction), "r") {}

void HotelOrderRetrieveOperateRequest::appendOwnPieces() {
    if (orderids) appendPiece(requestParameter_, "orderids", *orderids);
}

std::shared_ptr<RequestResult> HotelOrderRetrieveOperateRequest::makeResult() const {
    return std::make_shared<HotelOrderRetrieveOperateResult>();
}

HotelOrderUpdateOperateRequest::HotelOrderUpdateOperateRequest(std::weak_ptr<void> delegate,
                                                               FinishedRequestAction finishedRequestAction)
    : HotelOrderOperateRequest(std::move(delegate), std::move(finishedRequestAction), "u") {}

void HotelOrderUpdateOperateRequest::appendOwnPieces() {
    if (orderid) appendPiece(requestParameter_, "orderid", *orderid);
    requestParameter_ += "&action=" + std::to_string(action);
}

std::shared_ptr<RequestResult> HotelOrderUpdateOperateRequest::makeResult() const {
    return std::make_shared<HotelOrderUpdateOperateResult>();
}

HotelOrderSyncOperateRequest::HotelOrderSyncOperateRequest(std::weak_ptr<void> delegate,
                                                           FinishedRequestAction finishedRequestAction)
    : HotelOrderOperateRequest(std::move(delegate), std::move(finishedRequestAction), "s") {}

void HotelOrderSyncOperateRequest::appendOwnPieces() {
    if (idfilter && !idfilter->empty()) appendPiece(requestParameter_, "idfilter", *idfilter);
    if (nf && !nf->empty()) appendPiece(requestParameter_, "nf", *nf);
}

std::shared_ptr<RequestResult> HotelOrderSyncOperateRequest::makeResult() const {
    return std::make_shared<HotelOrderSyncOperateResult>();
}
