// The answers of a place list search: pages of places, or bus lines, a city or a city list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/data_list_result.h"
#include "search/records/poi.h"
#include "search/records/city_results.h"
#include "transit/records/bus_line.h"

class PoiListResult : public DataListResult {
public:
    explicit PoiListResult(int cityId);

    // Keeps a copy of the answer, stores the filter metadata it carries (before the pickers
    // read it), then the response code, text and pickers.
    void parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) override;
    // The same reading with the subtype under which the country-wide metadata (key 34) is
    // kept: 0 for places, 1 for hotels.
    void parseListAnswerWithXmap(const Xmap* map, const std::vector<uint8_t>& data, int nationalSubty);
    // A result group's map centre, key text and info text.
    void parsePoiListResultWithXmap(const Xmap* map);

    std::shared_ptr<Poi> poiAt(size_t position) const { return itemAt<Poi>(position); }

    // One copy of the answer per page; a place's dataIndex points into it.
    std::vector<std::vector<uint8_t>> rawPoiDataArray;
    std::optional<std::string> keyInfo;
};

class PoiSearchResult : public PoiListResult {
public:
    explicit PoiSearchResult(int cityId);

    void parseDataListResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) override;
    // A result group: the A group (flag) only adds places to an empty list, and only the B
    // group gives the total.
    void parsePoiResultWithXmap(const Xmap* map, bool isAresult);
    // Places of a subtype without a record class, and elements that are no map, are left out
    // and counted, so that the next page still starts after them.
    void parsePoiArrayWithXarray(const Xarray* array, bool isAresult);
    void parseCityResultListWithXarray(const Xarray* array);
    void parseStatusArrayWithXarray(const Xarray* array);

    // The B-group records received so far, kept or left out: the offset of the next page.
    int receivedRecordCount() const;

    std::vector<int64_t> statusArray;
    std::shared_ptr<BusLineResult> busLineResult;
    bool isBuslineResult = false;
    std::shared_ptr<CityCenterAndBoundsResult> cityCenterAndBoundsResult;
    std::vector<std::shared_ptr<CityAndNumberResult>> cityResultList;
    // 0: show the places as a list; any other value: on the map at once.
    int displayMode = 0;
    // Records of the answer that no list entry stands for.
    int skippedRecordCount = 0;
};
