/*
 * Reads a candidate-position answer into the result's fields. The raw body is appended to
 * rawPoiDataArray first. Key 33 is then parsed into the context's city filter dictionary. After
 * that, each pair passes readResponseHead before keys 2 and 3 are read. The places read from key 2
 * take the index of the body just appended, so the append has to come before them.
 */
#include "hotel/records/hotel_candidate_position_result.h"

#include "channels/records/data_list_result.h"
#include "context/context.h"

void HotelCandidatePositionResult::parseHotelCandidatePositionResultWithXmap(const Xmap* map,
                                                                             const std::vector<uint8_t>& data) {
    // A map that is missing or has no pairs leaves every field untouched, including
    // rawPoiDataArray.
    if (!map || !map->xkeyValuePairArray || map->xkeyValuePairArray->empty()) return;
    rawPoiDataArray.push_back(data);
    // Without a city filter dictionary in the context, the key-33 metadata is not read at all.
    if (FilterDictionary* cityDic = Context::current().cityFilters()) {
        for (const XkeyValuePair& pair : *map->xkeyValuePairArray)
            if (pair.key == 33)
                DataListResult::parseFilterMetaDataWithXmap(xobject_cast<Xmap>(pair.xObject).get(), data, cityId, 1,
                                                            *cityDic);
    }
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // Pairs with no value, or for which readResponseHead returns true, never reach the switch;
        // that call is handed responseCode and responseDes.
        if (!pair.xObject || readResponseHead(pair, responseCode, responseDes)) continue;
        switch (pair.key) {
            case 2: parseDataResultWithXmap(xobject_cast<Xmap>(pair.xObject).get()); break;
            case 3:
                if (auto v = xobject_cast<Xint>(pair.xObject)) {
                    hasFilterIndex = true;
                    // The integer is narrowed to int; hasFilterIndex tells a real index of 0 apart
                    // from no index.
                    filterIndex = static_cast<int>(v->value);
                }
                break;
            default: break;
        }
    }
}

void HotelCandidatePositionResult::parseDataResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            if (auto v = xobject_cast<Xint>(pair.xObject)) totalNumber = v->value;
        } else if (pair.key == 2) {
            auto array = xobject_cast<Xarray>(pair.xObject);
            if (!array || !array->elementArray) continue;
            for (const auto& element : *array->elementArray) {
                auto place = xobject_cast<Xmap>(element);
                // An element that is not a map, or whose subtype gives no Poi, is skipped without
                // stopping the loop.
                auto poi = place ? Poi::poiWithSubType(Poi::getSubtypeWithData(place.get())) : nullptr;
                if (!poi) continue;
                poi->parsePoiWithXmap(place.get());
                // Every place of one answer points at the last stored body; with one body stored
                // the index is 0.
                poi->dataIndex = static_cast<int>(rawPoiDataArray.size()) - 1;
                poi->setIsNewwest(true);
                candidateListArray.push_back(std::move(poi));
            }
        }
    }
}
