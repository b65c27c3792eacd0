#include "hotel/requests/hotel_detail_retrieve_data_request.h"

#include "context/auxiliary_func.h"
#include "search/records/record_op_results.h"

HotelDetailRetrieveDataRequest::HotelDetailRetrieveDataRequest(std::weak_ptr<void> delegate,
                                                               FinishedRequestAction finishedRequestAction,
                                                               std::shared_ptr<HotelPoi> hotel)
    : RetrieveDataOperateRequest(std::move(delegate), std::move(finishedRequestAction)), hotelPoi(std::move(hotel)) {
    dty = 1;
    subty = 1;
    hs = "all";
    if (hotelPoi) dataId = hotelPoi->uuid;
}

std::string HotelDetailRetrieveDataRequest::getNeedFieldStringOfHotelPoi(const HotelPoi& h) {
    std::string nf;
    auto need = [&nf](bool missing, const char* key) {
        if (missing) nf += key;
    };
    need(h.location.x == 0 || h.location.y == 0, "0304");
    need(h.name.empty(), "05");
    need(!h.description, "06");
    need(!h.phoneNumber, "07");
    need(!h.reservationCall, "08");
    need(!h.address, "09");
    need(!h.distanceInfo, "0b");
    need(!h.hasRuzaRaduMode, "12");
    need(!h.hasProperty, "13");
    need(!h.hasStatus, "14");
    need(h.dyPoiAbstractArray.empty(), "15");
    need(!h.oneRuzaRadu, "16");
    need(!h.priceDesc, "17");
    need(!h.brandId, "52");
    need(!h.listPicUrl, "53");
    need(h.pictureArray.empty(), "54");
    need(!h.fangXingArray || h.fangXingArray->empty(), "55");
    need(!h.hotelFacilities, "56");
    need(!h.canBeOrder, "57");
    need(!h.roomFacilities, "58");
    need(!h.longIntroduce, "59");
    return nf;
}

std::optional<std::string> HotelDetailRetrieveDataRequest::checkin() const {
    return AuxiliaryFunc::getCommonYMDString(checkInDate);
}

std::optional<std::string> HotelDetailRetrieveDataRequest::checkout() const {
    return AuxiliaryFunc::getCommonYMDString(checkOutDate);
}

void HotelDetailRetrieveDataRequest::pointResultAtHotel() {
    if (auto place = std::dynamic_pointer_cast<PoiResult>(result())) place->result = hotelPoi;
}

void HotelDetailRetrieveDataRequest::createQueryPara() {
    // Sent even when empty: the server then answers the packages of the stay alone.
    nf = hotelPoi ? getNeedFieldStringOfHotelPoi(*hotelPoi) : std::string();
    RetrieveDataOperateRequest::createQueryPara();
}

void HotelDetailRetrieveDataRequest::appendOwnPieces() {
    appendPiece("dataid", dataId);
    requestParameter_ += "&nf=" + withoutParameterBreaks(nf.value_or(""));
    if (auto text = checkin()) requestParameter_ += "&checkin=" + withoutParameterBreaks(*text);
    if (auto text = checkout()) requestParameter_ += "&checkout=" + withoutParameterBreaks(*text);
}
