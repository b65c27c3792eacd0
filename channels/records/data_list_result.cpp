/*
 * Reads one list answer page. Filter metadata blocks are cut from the raw answer bytes and stored
 * per city in filter dictionaries. Then the response head, result data, data version and the three
 * pickers are read. Building the record array is left to subclasses through the virtual
 * parseDataArrayWithXarray, which the result map's key 2 calls.
 */
#include "channels/records/data_list_result.h"

#include <span>

#include "context/context.h"

DataListResult::DataListResult(int cityId)
    : scopePicker(std::make_shared<PickerObject>(cityId, PickerObject::kScope)),
      typePicker(std::make_shared<PickerObject>(FilterOption::kWholeCountry, PickerObject::kType)),
      sortPicker(std::make_shared<PickerObject>(FilterOption::kWholeCountry, PickerObject::kSort)),
      cityId(cityId) {}

void DataListResult::parseFilterMetaDataWithXmap(const Xmap* map, const std::vector<uint8_t>& data, int cityId,
                                                 int dty, FilterDictionary& dic, int subty) {
    if (!map || data.empty()) return;
    const DataRange& range = map->dataRange;
    // Written so that location plus length cannot overflow: with 100 bytes, location 90 and length
    // 20, the length exceeds the 10 bytes left and the block is rejected; a zero length is
    // rejected too.
    if (range.length == 0 || range.location > data.size() || range.length > data.size() - range.location) return;
    auto option = FilterOption::initWithCityId(cityId, dty, subty);
    if (!option) return;
    // A block that was not written leaves the stored metadata, and the version sent next, alone.
    if (option->writeFilterMetaData(std::span<const uint8_t>(data).subspan(range.location, range.length)) != 0) return;
    // An existing entry for the city is replaced.
    dic[std::to_string(cityId)] = std::move(option);
}

void DataListResult::parseMapCenterLonLatWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        if (!number) continue;
        // Same 1/100000 degree scale as the records, so 11639750 becomes 116.3975; a coordinate
        // whose key is absent keeps its earlier value.
        float degrees = static_cast<float>(static_cast<double>(number->value) / 100000.0);
        if (pair.key == 1) mapCenterLonLat.x = degrees;
        else if (pair.key == 2) mapCenterLonLat.y = degrees;
    }
}

void DataListResult::parseDataArrayWithXarray(const Xarray*) {}

void DataListResult::parseDataResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        switch (pair.key) {
            case 1:
                if (auto v = xobject_cast<Xint>(pair.xObject)) totalNumberOnServer = v->value;
                break;
            case 2:
                if (auto v = xobject_cast<Xarray>(pair.xObject)) parseDataArrayWithXarray(v.get());
                break;
            case 3:
                if (auto v = xobject_cast<Xstring>(pair.xObject)) info = v->string;
                break;
            case 17: parseMapCenterLonLatWithXmap(xobject_cast<Xmap>(pair.xObject).get()); break;
            default: break;
        }
    }
}

void DataListResult::parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) {
    if (!map || !map->xkeyValuePairArray || map->xkeyValuePairArray->empty()) return;
    Context& context = Context::current();
    // The city dictionary may be null, and then key 33 and the scope picker are skipped; a null
    // filtersDic likewise skips key 34 and the type and sort pickers.
    FilterDictionary* cityDic = context.cityFilters();
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto metadata = xobject_cast<Xmap>(pair.xObject);
        if (!metadata) continue;
        // Key 34 is stored for the whole country under the list's data type; key 33 is stored
        // under this city with data type 1.
        if (pair.key == 34 && filtersDic)
            parseFilterMetaDataWithXmap(metadata.get(), data, FilterOption::kWholeCountry, dty, *filtersDic);
        else if (pair.key == 33 && cityDic)
            parseFilterMetaDataWithXmap(metadata.get(), data, cityId, 1, *cityDic);
    }
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // A pair that readResponseHead takes is not looked at again.
        if (!pair.xObject || readResponseHead(pair, responseCode, responseDes)) continue;
        auto array = xobject_cast<Xarray>(pair.xObject);
        switch (pair.key) {
            case 2: parseDataResultWithXmap(xobject_cast<Xmap>(pair.xObject).get()); break;
            case 3:
                if (auto v = xobject_cast<Xstring>(pair.xObject); v && v->string)
                    context.setSetting("dbvStr", std::string(*v->string));
                break;
            case 17: if (array && cityDic) scopePicker->parsePickerWithXarray(array.get(), *cityDic); break;
            case 18: if (array && filtersDic) typePicker->parsePickerWithXarray(array.get(), *filtersDic); break;
            case 19: if (array && filtersDic) sortPicker->parsePickerWithXarray(array.get(), *filtersDic); break;
            default: break;
        }
    }
}
