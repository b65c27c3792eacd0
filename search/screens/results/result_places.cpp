#include "search/screens/results/result_places.h"

#include "context/data_extensions.h"

namespace ResultPlaces {

std::vector<std::shared_ptr<Poi>> placesOf(const PoiListResult& result) {
    std::vector<std::shared_ptr<Poi>> places;
    places.reserve(result.dataListArray.size());
    for (const auto& item : result.dataListArray)
        if (auto poi = std::dynamic_pointer_cast<Poi>(item)) places.push_back(poi);
    return places;
}

void attachStoredRecord(Poi& poi, const std::vector<std::vector<uint8_t>>& rawPoiDataArray) {
    if (poi.base64Data() || poi.dataIndex < 0 || poi.dataIndex >= static_cast<int>(rawPoiDataArray.size())) return;
    const auto& raw = rawPoiDataArray[static_cast<size_t>(poi.dataIndex)];
    // A record made by hand has no range in any answer; a range outside the answer reads nothing.
    if (poi.dataRange.length == 0 ||
        static_cast<size_t>(poi.dataRange.location) + poi.dataRange.length > raw.size())
        return;
    auto text = getBase64EncodeDataWithRange(raw, poi.dataRange.location, poi.dataRange.length);
    poi.setBase64Data(std::string(text.begin(), text.end()));
}

}  // namespace ResultPlaces
