#include "hotel/requests/hotel_order_create_request.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "context/server_url_list.h"
#include "hotel/records/hotel_order.h"
#include "kit/runloop/run_loop.h"
#include "protocol/xobject.h"
#include "search/records/hotel_poi.h"

using Field = RequestTextField<HotelOrderCreateRequest>;
using R = HotelOrderCreateRequest;

const std::array<Field, 23> HotelOrderCreateRequest::kFields{{
    {"hotelid", &R::hotelid},
    {"brand", &R::brand},
    {"roomtype", &R::roomtype},
    {"pkgid", &R::pkgid},
    {"checkindate", &R::checkindate},
    {"checkoutdate", &R::checkoutdate},
    {"rtime", &R::rtime},
    {"numrooms", &R::numrooms},
    {"totalprice", &R::totalprice},
    {"username", &R::username},
    {"mobile", &R::mobile},
    {"membernum", &R::membernum},
    {"guests", &R::guests},
    {"guesttype", &R::guesttype},
    {"vendorid", &R::vendorid},
    {"bankname", &R::bankname},
    {"creditcardno", &R::creditcardno},
    {"verifycode", &R::verifycode},
    {"validyear", &R::validyear},
    {"validmonth", &R::validmonth},
    {"cardholdername", &R::cardholdername},
    {"idcardtype", &R::idcardtype},
    {"idcardno", &R::idcardno},
}};

std::shared_ptr<CreditCardGuarantee> HotelOrderResult::parseResponseDes(const std::string& descriptor) {
    auto guarantee = std::make_shared<CreditCardGuarantee>();
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t hash = descriptor.find('#', start);
        parts.push_back(descriptor.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    if (parts.size() <= 2) return guarantee;
    guarantee->type = parts[0];
    guarantee->cancelDeadLine = parts[1];
    for (size_t i = 2; i < parts.size(); ++i)
        if (!parts[i].empty()) guarantee->bankList.push_back(parts[i]);
    return guarantee;
}

void HotelOrderResult::parseResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 0:
                if (auto number = xobject_cast<Xint>(pair.xObject)) responseCode = static_cast<int32_t>(number->value);
                break;
            case 1:
                if (responseCode == 825) {
                    // An absent text is an empty descriptor: still a demand, with no bank.
                    if (pair.xObject && pair.xObject->type == Xstring::kTag && hotelOrder)
                        hotelOrder->creditCardGuarantee = parseResponseDes(text->string.value_or(""));
                } else if (text) {
                    responseDes = text->string;
                }
                break;
            case 2:
                if (responseCode == 200 && text && hotelOrder) hotelOrder->orderId = text->string;
                break;
            default: break;
        }
    }
}

HotelOrderCreateRequest::HotelOrderCreateRequest(std::weak_ptr<void> delegate,
                                                 FinishedRequestAction finishedRequestAction)
    : CreateDataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 0;
    if (auto& list = Context::current().serverUrlList()) requestUrl = list->urlHotelOrder;
}

bool HotelOrderCreateRequest::carriesCardData() const {
    for (const auto* field : {&creditcardno, &verifycode, &validyear, &validmonth, &idcardno})
        if (*field && !(*field)->empty()) return true;
    return false;
}

void HotelOrderCreateRequest::failOnNextTurn() {
    std::weak_ptr<BaseRequest> weak = weak_from_this();
    kit::RunLoop::main().post([weak] {
        if (auto self = std::static_pointer_cast<HotelOrderCreateRequest>(weak.lock())) self->notifyDelegate(nullptr);
    });
}

void HotelOrderCreateRequest::sendHotelOrderCreateRequest(const std::shared_ptr<HotelOrder>& order) {
    if (!order) return;
    refusedForPlainUrl_ = false;
    const auto& hotel = order->hotelPoi;
    brand = hotel ? hotel->brandId : std::nullopt;
    auto package = order->getSelectedFangXingTaoCan();
    if (!package) {
        failOnNextTurn();
        return;
    }
    roomtype = package->fangXingId;
    hotelid = package->vendorHotelId;
    pkgid = package->taoCanId;
    checkindate = AuxiliaryFunc::getCommonYMDString(order->checkInDate);
    checkoutdate = AuxiliaryFunc::getCommonYMDString(order->checkOutDate);
    auto option = order->getCurrentReservationTimeOption();
    if (option && option->timeText && option->timeValue)
        rtime = option->timeValue;
    else
        rtime = checkindate.value_or("") + " 23:59:00";
    numrooms = std::to_string(static_cast<int32_t>(order->reservationNum));
    char price[64];
    std::snprintf(price, sizeof price, "%2f", order->totalPrice());
    totalprice = price;
    // Without guest names no name travels (never the name of an earlier send).
    username = order->getOrderPersonName();
    mobile = order->phoneNumber;
    membernum = order->memberCardNumer;
    std::string joined;
    for (size_t i = 0; i < order->guestNames.size(); ++i) {
        if (i) joined += ';';
        joined += order->guestNames[i];
    }
    guests = joined;
    guesttype = order->roomTypeDynamicInfo ? order->roomTypeDynamicInfo->guestType : std::nullopt;
    vendorid = std::to_string(order->vendorId);
    const auto* g = order->creditCardGuarantee.get();
    bankname = g ? g->selectedBank : std::nullopt;
    creditcardno = g ? g->creditcardno : std::nullopt;
    verifycode = g ? g->verifycode : std::nullopt;
    validyear = g ? g->validyear : std::nullopt;
    validmonth = g ? g->validmonth : std::nullopt;
    cardholdername = g ? g->cardholdername : std::nullopt;
    idcardtype = g ? g->idcardtype : std::nullopt;
    idcardno = g ? g->idcardno : std::nullopt;
    // Card data never travels in the clear.
    if (carriesCardData() && requestUrl.rfind("https://", 0) != 0) {
        refusedForPlainUrl_ = true;
        failOnNextTurn();
        return;
    }
    sendSingleRequest();
    setResult(std::make_shared<HotelOrderResult>(order));
}

void HotelOrderCreateRequest::appendOwnPieces() { appendRequestFields(requestParameter_, *this, kFields); }

void HotelOrderCreateRequest::resetParaForNewRequest() {
    CreateDataOperateRequest::resetParaForNewRequest();
    setResult(std::make_shared<HotelOrderResult>());
}

void HotelOrderCreateRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                   const std::vector<uint8_t>& data) {
    if (!map || data.empty()) return;
    if (auto result = std::dynamic_pointer_cast<HotelOrderResult>(this->result())) result->parseResultWithXmap(*map);
}

void HotelOrderCreateRequest::requestFailed(HttpConnection&) {
    isLoading_ = false;
    if (retryCount < kMaxRetryCount) {
        ++retryCount;
        queryWithEncryptPara();
        return;
    }
    notifyDelegate(nullptr);
}
