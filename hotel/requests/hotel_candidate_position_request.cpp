/*
 * Builds the candidate-position query on top of the place request's parameters by adding the
 * city's filter metadata version and the typed text. Each new request gets a fresh
 * HotelCandidatePositionResult for the current city, and the answer is parsed into it.
 */
#include "hotel/requests/hotel_candidate_position_request.h"

#include "hotel/records/hotel_list_result.h"
#include "search/records/poi.h"

HotelCandidatePositionRequest::HotelCandidatePositionRequest(std::weak_ptr<void> delegate,
                                                             FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    // The data type and field codes are fixed at construction, so every query from this class asks
    // for list fields.
    dty = kDataType;
    nf = Poi::kListFieldCodes;
}

void HotelCandidatePositionRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    // cfv is recomputed on each call, so a city below 1 clears a version left over from an earlier
    // query.
    cfv = c >= 1 ? HotelListResult::filterOptionVersion(c) : std::nullopt;
    if (cfv) requestParameter_ += "&cfv=" + withoutParameterBreaks(*cfv);
    // The typed text as typed, except that it cannot start another parameter.
    if (k) requestParameter_ += "&k=" + withoutParameterBreaks(*k);
}

void HotelCandidatePositionRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    // The result is replaced for every new request, so places from an earlier answer never mix
    // with the new ones.
    setResult(std::make_shared<HotelCandidatePositionResult>(c));
}

void HotelCandidatePositionRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                         const std::vector<uint8_t>& data) {
    auto held = candidateResult();
    // Parsing needs a map, a non-empty body and a result of the candidate type; otherwise the
    // freshly reset result stays empty.
    if (map && !data.empty() && held) held->parseHotelCandidatePositionResultWithXmap(map.get(), data);
}
