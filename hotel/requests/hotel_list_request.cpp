#include "hotel/requests/hotel_list_request.h"

#include "context/context.h"

HotelListRequest::HotelListRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : DataListRequest(1, kFieldCodes, Context::current().hotelFilters(), std::move(delegate),
                      std::move(finishedRequestAction)) {
    subty = 1;
}

void HotelListRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    std::string& p = requestParameter_;
    p += "&i=" + std::to_string(i) + "&checkin=" + withoutParameterBreaks(checkin.value_or("")) +
         "&checkout=" + withoutParameterBreaks(checkout.value_or(""));
    if (flt) p += "&flt=" + withoutParameterBreaks(*flt);
    cfv = HotelListResult::filterOptionVersion(c);
    if (cfv) p += "&cfv=" + withoutParameterBreaks(*cfv);
    nfv = HotelListResult::filterOptionVersion(FilterOption::kWholeCountry);
    if (nfv) p += "&nfv=" + withoutParameterBreaks(*nfv);
}

void HotelListRequest::useLocation() {
    if (!(location.x > 0 && location.y > 0)) return;
    MapEngine* engine = mapEngine();
    lc = engine ? engine->getCityIdFromLonLat(MapPoint{static_cast<float>(location.x), static_cast<float>(location.y)})
                : 0;
    lx = static_cast<float>(location.x);
    ly = static_cast<float>(location.y);
}

void HotelListRequest::resetParaForNewRequest() {
    DataListRequest::resetParaForNewRequest();
    useLocation();
}

void HotelListRequest::resetForFilterRequest() {
    DataListRequest::resetForFilterRequest();
    useLocation();
}

std::shared_ptr<DataListResult> HotelListRequest::makeResult() const { return std::make_shared<HotelListResult>(c); }
