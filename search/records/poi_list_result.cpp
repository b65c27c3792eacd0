#include "search/records/poi_list_result.h"

#include "protocol/auxiliary_func_arrays.h"
#include "protocol/request_result.h"
#include "context/context.h"

namespace {

FilterDictionary* cityFiltersDictionary() { return Context::current().cityFilters(); }

}  // namespace

PoiListResult::PoiListResult(int cityId) : DataListResult(cityId) { dty = 1; }

void PoiListResult::parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) {
    parseListAnswerWithXmap(map, data, 0);
}

void PoiListResult::parseListAnswerWithXmap(const Xmap* map, const std::vector<uint8_t>& data, int nationalSubty) {
    if (!map || !map->xkeyValuePairArray) return;
    rawPoiDataArray.push_back(data);
    FilterDictionary* cityDic = cityFiltersDictionary();
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto metadata = xobject_cast<Xmap>(pair.xObject);
        if (pair.key == 34 && filtersDic)
            parseFilterMetaDataWithXmap(metadata.get(), data, FilterOption::kWholeCountry, dty, *filtersDic,
                                        nationalSubty);
        else if (pair.key == 33 && cityDic)
            parseFilterMetaDataWithXmap(metadata.get(), data, cityId, 1, *cityDic, 0);
    }
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (readResponseHead(pair, responseCode, responseDes)) continue;
        auto array = xobject_cast<Xarray>(pair.xObject);
        switch (pair.key) {
            case 17: if (array && cityDic) scopePicker->parsePickerWithXarray(array.get(), *cityDic); break;
            case 18: if (array && filtersDic) typePicker->parsePickerWithXarray(array.get(), *filtersDic); break;
            case 19: if (array && filtersDic) sortPicker->parsePickerWithXarray(array.get(), *filtersDic); break;
            default: break;
        }
    }
}

void PoiListResult::parsePoiListResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        if (pair.key == 17) parseMapCenterLonLatWithXmap(xobject_cast<Xmap>(pair.xObject).get());
        else if (pair.key == 4 && text) keyInfo = text->string;
        else if (pair.key == 3 && text) info = text->string;
    }
}

PoiSearchResult::PoiSearchResult(int cityId) : PoiListResult(cityId) {
    filtersDic = Context::current().placeFilters();
}

void PoiSearchResult::parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) {
    if (!map || !map->xkeyValuePairArray || data.empty()) return;
    PoiListResult::parseDataListResultWithXmap(map, data);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto nested = xobject_cast<Xmap>(pair.xObject);
        auto array = xobject_cast<Xarray>(pair.xObject);
        switch (pair.key) {
            case 2: if (nested) parsePoiResultWithXmap(nested.get(), true); break;
            case 3: if (nested) parsePoiResultWithXmap(nested.get(), false); break;
            case 4:
                if (nested) {
                    isBuslineResult = true;
                    if (!busLineResult) busLineResult = std::make_shared<BusLineResult>();
                    busLineResult->parseBusLineResultWithXmap(nested.get(), data);
                }
                break;
            case 5:
                if (nested) {
                    cityCenterAndBoundsResult = std::make_shared<CityCenterAndBoundsResult>();
                    cityCenterAndBoundsResult->parseResultWithXmap(nested.get());
                }
                break;
            case 6: parseCityResultListWithXarray(array.get()); break;
            case 35: parseStatusArrayWithXarray(array.get()); break;
            default: break;
        }
    }
}

void PoiSearchResult::parsePoiResultWithXmap(const Xmap* map, bool isAresult) {
    if (!map || !map->xkeyValuePairArray) return;
    parsePoiListResultWithXmap(map);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        if (pair.key == 5 && number) {
            displayMode = static_cast<int>(number->value);
        } else if (pair.key == 2) {
            parsePoiArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get(), isAresult);
        } else if (pair.key == 1 && number && !isAresult) {
            totalNumberOnServer = static_cast<int32_t>(static_cast<uint32_t>(number->value));
        }
    }
}

void PoiSearchResult::parsePoiArrayWithXarray(const Xarray* array, bool isAresult) {
    if (!array || !array->elementArray) return;
    if (isAresult && !dataListArray.empty()) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        std::shared_ptr<Poi> poi = map ? Poi::poiWithSubType(Poi::getSubtypeWithData(map.get())) : nullptr;
        if (!poi) {
            if (!isAresult) ++skippedRecordCount;
            continue;
        }
        poi->isAresult = isAresult;
        poi->parsePoiWithXmap(map.get());
        poi->dataIndex = static_cast<int>(rawPoiDataArray.size()) - 1;
        poi->isNewwest = true;
        dataListArray.push_back(std::move(poi));
    }
}

void PoiSearchResult::parseCityResultListWithXarray(const Xarray* array) {
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto city = std::make_shared<CityAndNumberResult>();
        city->parseResultWithXmap(map.get());
        cityResultList.push_back(std::move(city));
    }
}

void PoiSearchResult::parseStatusArrayWithXarray(const Xarray* array) {
    AuxiliaryFunc::parseIntArray(statusArray, array);
}

int PoiSearchResult::receivedRecordCount() const {
    int held = static_cast<int>(dataListArray.size());
    auto first = poiAt(0);
    if (first && first->isAresult) --held;
    return held + skippedRecordCount;
}
