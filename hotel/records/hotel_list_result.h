// The answer of a hotel list page: hotel records, the total, and the hotel filter metadata.
#pragma once

#include <optional>
#include <string>

#include "search/records/hotel_poi.h"
#include "search/records/poi_list_result.h"

class HotelListResult : public PoiListResult {
public:
    // The context's hotel filter dictionary; type choices come without an "all" entry.
    explicit HotelListResult(int cityId);

    // Nothing for an empty map or no bytes; else the place list reading (raw page, code,
    // text, pickers, metadata), then the hotel result under key 3.
    void parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) override;
    // Keys 3, 4 and 17 as a place list, key 2 the hotels, key 1 the total.
    void parseHotelPoiResultWithXmap(const Xmap* map);
    void parseHotelPoiArrayWithXarray(const Xarray* array);

    std::shared_ptr<HotelPoi> hotelAt(size_t position) const { return itemAt<HotelPoi>(position); }

    // The version of the filter metadata held for a city (1 or more: the place metadata) or
    // the whole country (-3: the hotel metadata); the entry is made when missing. Nothing for
    // other ids, without dictionaries or without a version.
    static std::optional<std::string> filterOptionVersion(int cityId);
};
