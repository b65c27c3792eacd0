#include "hotel/records/hotel_list_result.h"

#include "context/context.h"

HotelListResult::HotelListResult(int cityId) : PoiListResult(cityId) {
    filtersDic = Context::current().hotelFilters();
    typePicker->setNoNeedAllField(true);
}

void HotelListResult::parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) {
    if (!map || !map->xkeyValuePairArray || map->xkeyValuePairArray->empty() || data.empty()) return;
    rawPoiDataArray.push_back(data);
    FilterDictionary* cityDic = Context::current().cityFilters();
    // The metadata first, so that the pickers of the same answer read it; the country-wide hotel
    // metadata is subtype 1, apart from the place metadata.
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto metadata = xobject_cast<Xmap>(pair.xObject);
        if (pair.key == 34 && filtersDic)
            parseFilterMetaDataWithXmap(metadata.get(), data, FilterOption::kWholeCountry, dty, *filtersDic, 1);
        else if (pair.key == 33 && cityDic)
            parseFilterMetaDataWithXmap(metadata.get(), data, cityId, 1, *cityDic, 0);
    }
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto array = xobject_cast<Xarray>(pair.xObject);
        switch (pair.key) {
            case 0:
                if (auto v = xobject_cast<Xint>(pair.xObject)) responseCode = static_cast<int>(v->value);
                break;
            case 1:
                if (auto v = xobject_cast<Xstring>(pair.xObject)) responseDes = v->string;
                break;
            case 3: parseHotelPoiResultWithXmap(xobject_cast<Xmap>(pair.xObject).get()); break;
            case 17: if (array && cityDic) scopePicker->parsePickerWithXarray(array.get(), *cityDic); break;
            case 18: if (array && filtersDic) typePicker->parsePickerWithXarray(array.get(), *filtersDic); break;
            case 19: if (array && filtersDic) sortPicker->parsePickerWithXarray(array.get(), *filtersDic); break;
            default: break;
        }
    }
}

void HotelListResult::parseHotelPoiResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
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
        if (!map) continue;
        auto hotel = std::make_shared<HotelPoi>();
        hotel->parsePoiWithXmap(map.get());
        hotel->dataIndex = static_cast<int>(rawPoiDataArray.size()) - 1;
        hotel->setIsNewwest(true);
        dataListArray.push_back(std::move(hotel));
    }
}

std::optional<std::string> HotelListResult::filterOptionVersion(int cityId) {
    Context& context = Context::current();
    FilterDictionary* dic = nullptr;
    int subty = 0;
    if (cityId == FilterOption::kWholeCountry) {
        dic = context.hotelFilters();
        subty = 1;
    } else if (cityId >= 1) {
        dic = context.cityFilters();
    }
    if (!dic) return std::nullopt;
    const std::string key = std::to_string(cityId);
    std::shared_ptr<FilterOption>& option = (*dic)[key];
    if (!option) option = FilterOption::initWithCityId(cityId, 1, subty);
    if (!option) {
        dic->erase(key);
        return std::nullopt;
    }
    return option->getFilterVersion();
}
