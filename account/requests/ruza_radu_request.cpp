#include "account/requests/ruza_radu_request.h"

#include "protocol/data_operate_result.h"

RuzaRaduRequest::RuzaRaduRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = kDataType;
    s = 10;
    nf = "0102030405060708";
}

void RuzaRaduRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    requestParameter_ += "&i=" + std::to_string(i);
    if (ref) requestParameter_ += "&ref=" + withoutParameterBreaks(*ref);
}

void RuzaRaduRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    i = 0;
    setResult(std::make_shared<RuzaRaduResult>());
}

void RuzaRaduRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    auto held = ruzaRaduResult();
    if (!map || data.empty() || !held) return;
    if (auto code = responseCodeValue(map->valueForKey(0))) held->setResponseCode(*code);
    if (auto text = map->get<Xstring>(1)) held->responseDes = text->string;
    if (auto list = map->get<Xarray>(2); list && list->elementArray) {
        for (const auto& element : *list->elementArray) {
            auto reviewMap = xobject_cast<Xmap>(element);
            if (!reviewMap) continue;
            auto review = std::make_shared<RuzaRadu>();
            review->parseRuzaRaduWithXmap(reviewMap.get());
            held->ruzaRaduArray.push_back(std::move(review));
        }
    }
    if (auto total = map->get<Xint>(3)) held->setTotalNumOnServer(static_cast<int>(total->value));
}
