/*
 * Builds the query for one page of reviews and folds each answer into the result the request
 * holds. The result is set by resetParaForNewRequest, and without it the other methods do little:
 * the stamp setter does nothing, the query gets no time, direction or bias, and answers are
 * dropped.
 */
#include "account/requests/ruza_radu_request.h"

#include "context/data_extensions.h"
#include "protocol/xobject.h"

RuzaRaduRequest::RuzaRaduRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = kDataType;
    // Ten reviews a page until setS changes it.
    s = 10;
    nf = RuzaRadu::kFieldCodes;
}

void RuzaRaduRequest::setNewAndOldTimeStamp(const std::optional<std::string>& stamp) {
    if (auto held = ruzaRaduResult()) held->setNewAndOldTimeStamp(stamp);
}

void RuzaRaduRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    std::string& p = requestParameter_;
    if (ref) p += "&ref=" + withoutParameterBreaks(*ref);
    auto held = ruzaRaduResult();
    if (!held) return;
    // A set direction overrides any time given by hand: "before" takes the result's old stamp, and
    // any other direction takes its new one.
    if (direction) time = *direction == "before" ? held->oldTimeStamp : held->theNewTimeStamp;
    // Without a time the direction is not sent either, even when set.
    if (time) {
        p += "&time=" + withoutParameterBreaks(*time);
        if (direction) p += "&direction=" + withoutParameterBreaks(*direction);
    }
    // An empty bias is left out of the query.
    if (bias && !bias->empty()) p += "&bias=" + withoutParameterBreaks(*bias);
}

void RuzaRaduRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    auto fresh = std::make_shared<RuzaRaduResult>();
    // The fresh result carries the request's ref, so the next pages collect in it.
    if (ref) fresh->ref = *ref;
    setResult(fresh);
}

void RuzaRaduRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    auto held = ruzaRaduResult();
    if (!map || !held) return;
    // The page's direction decides where its reviews go.
    held->direction = direction;
    // Only the first answer's bytes are kept, and only when the map's range lies inside the data.
    if (held->base64Data.empty() && static_cast<size_t>(map->dataRange.location) + map->dataRange.length <= data.size())
        held->base64Data = getBase64EncodeDataWithRange(data, map->dataRange.location, map->dataRange.length);
    held->parseRuzaRaduResultWithXmap(map.get());
}
