#include "channels/records/data_list_result.h"

#include <span>

DataListResult::DataListResult(int cityId)
    : scopePicker(std::make_shared<PickerObject>(cityId, PickerObject::kScope)),
      typePicker(std::make_shared<PickerObject>(FilterOption::kWholeCountry, PickerObject::kType)),
      sortPicker(std::make_shared<PickerObject>(FilterOption::kWholeCountry, PickerObject::kSort)),
      cityId(cityId) {}

void DataListResult::parseFilterMetaDataWithXmap(const Xmap* map, const std::vector<uint8_t>& data, int cityId,
                                                 int dty, FilterDictionary& dic) {
    if (!map || data.empty()) return;
    const DataRange& range = map->dataRange;
    if (range.length == 0 || range.location > data.size() || range.length > data.size() - range.location) return;
    auto option = FilterOption::initWithCityId(cityId, dty);
    if (!option) return;
    option->writeFilterMetaData(std::span<const uint8_t>(data).subspan(range.location, range.length));
    dic[std::to_string(cityId)] = std::move(option);
}

void DataListResult::parseMapCenterLonLatWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        if (!number) continue;
        float degrees = static_cast<float>(static_cast<double>(number->value) / 100000.0);
        if (pair.key == 1) mapCenterLonLat.x = degrees;
        else if (pair.key == 2) mapCenterLonLat.y = degrees;
    }
}

void DataListResult::parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>&) {
    if (!map || !map->xkeyValuePairArray) return;
    if (auto code = map->get<Xint>(0)) responseCode = static_cast<int>(code->value);
    if (auto text = map->get<Xstring>(1)) responseDes = text->string;
}
