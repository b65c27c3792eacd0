/*
 * Asks for the places at a point or matching an address, reading the answer into a
 * ReverseLocatePoiResult made fresh for each new request. The answer is walked in three levels:
 * the head and the data map, then the total and the place array, then one place per element. Each
 * place is made for its subtype, filled and marked complete. Places are appended, so every read
 * into the same result adds to its list.
 */
#include "search/requests/reverse_locate_poi_request.h"

void ReverseLocatePoiResult::parseReverseLocatePoiResultWithXmap(const Xmap* map, const std::vector<uint8_t>&) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // Head items taken by readResponseHead are not looked at again; only key 2 carries data.
        if (readResponseHead(pair, responseCode, responseDes)) continue;
        if (pair.key == 2) parseDataResultWithXmap(xobject_cast<Xmap>(pair.xObject).get());
    }
}

void ReverseLocatePoiResult::parseDataResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 2) {
            parsePoiArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get());
        } else if (pair.key == 1) {
            // A total that is not an integer leaves the previous value.
            if (auto v = xobject_cast<Xint>(pair.xObject)) totalNumber = v->value;
        }
    }
}

void ReverseLocatePoiResult::parsePoiArrayWithXarray(const Xarray* array) {
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        std::shared_ptr<Poi> poi = map ? Poi::poiWithSubType(Poi::getSubtypeWithData(map.get())) : nullptr;
        if (!poi) continue;
        poi->parsePoiWithXmap(map.get());
        poi->isNewwest = true;
        // Appended, not replacing earlier places.
        poiListArray.push_back(std::move(poi));
    }
}

ReverseLocatePoiRequest::ReverseLocatePoiRequest(std::weak_ptr<void> delegate,
                                                 FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 6;
    nf = Poi::kListFieldCodes;
}

void ReverseLocatePoiRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    // The word is sent only when set.
    if (k) requestParameter_ += "&k=" + withoutParameterBreaks(*k);
}

void ReverseLocatePoiRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    // The result keeps the city c as it stands at reset.
    setResult(std::make_shared<ReverseLocatePoiResult>(c));
}

void ReverseLocatePoiRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                   const std::vector<uint8_t>& data) {
    auto held = reverseLocatePoiResult();
    // An empty answer, or a held result of another type, is ignored.
    if (map && !data.empty() && held) held->parseReverseLocatePoiResultWithXmap(map.get(), data);
}
