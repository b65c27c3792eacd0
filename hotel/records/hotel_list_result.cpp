/*
 * Parses a hotel list page. The shared place-list reading runs first, with subtype 1, and then the
 * hotel result under key 3, whose entries become HotelPoi records. The constructor points
 * filtersDic at the context's hotel filter dictionary. filterOptionVersion looks up the filter
 * option of a city or of the whole country, creating it when it is missing, and returns that
 * option's version.
 */
#include "hotel/records/hotel_list_result.h"

#include "context/context.h"

HotelListResult::HotelListResult(int cityId) : PoiListResult(cityId) {
    filtersDic = Context::current().hotelFilters();
    typePicker->setNoNeedAllField(true);
}

void HotelListResult::parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) {
    // Unlike the candidate-position result, an empty body also stops parsing here.
    if (!map || !map->xkeyValuePairArray || map->xkeyValuePairArray->empty() || data.empty()) return;
    // The country-wide hotel metadata is kept under subtype 1, apart from the place metadata.
    parseListAnswerWithXmap(map, data, 1);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray)
        if (pair.key == 3) parseHotelPoiResultWithXmap(xobject_cast<Xmap>(pair.xObject).get());
}

void HotelListResult::parseHotelPoiResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    // The generic place-list fields are read from the same map before the hotel-specific keys
    // below.
    parsePoiListResultWithXmap(map);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 2) {
            parseHotelPoiArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get());
        } else if (pair.key == 1) {
            if (auto number = xobject_cast<Xint>(pair.xObject)) totalNumberOnServer = number->value;
        }
    }
}

void HotelListResult::parseHotelPoiArrayWithXarray(const Xarray* array) {
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        // Elements that are not maps are skipped, so dataListArray can grow by fewer entries than
        // the array holds.
        if (!map) continue;
        auto hotel = std::make_shared<HotelPoi>();
        hotel->parsePoiWithXmap(map.get());
        // Points at the last raw page in rawPoiDataArray; with nothing stored it would be -1.
        hotel->dataIndex = static_cast<int>(rawPoiDataArray.size()) - 1;
        hotel->setIsNewwest(true);
        dataListArray.push_back(std::move(hotel));
    }
}

std::optional<std::string> HotelListResult::filterOptionVersion(int cityId) {
    Context& context = Context::current();
    FilterDictionary* dic = nullptr;
    int subty = 0;
    // The whole country uses the hotel dictionary with subtype 1, and ids of 1 and up use the city
    // dictionary with subtype 0. Any other id, such as 0 or -1, leaves dic null and returns
    // nothing.
    if (cityId == FilterOption::kWholeCountry) {
        dic = context.hotelFilters();
        subty = 1;
    } else if (cityId >= 1) {
        dic = context.cityFilters();
    }
    if (!dic) return std::nullopt;
    const std::string key = std::to_string(cityId);
    // operator[] inserts an empty entry for a missing key, which is why a failed creation below
    // must erase it again.
    std::shared_ptr<FilterOption>& option = (*dic)[key];
    if (!option) option = FilterOption::initWithCityId(cityId, 1, subty);
    if (!option) {
        dic->erase(key);
        return std::nullopt;
    }
    return option->getFilterVersion();
}
