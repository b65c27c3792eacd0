// The answer of a typed hotel position: matching places, or the index of an area of the city.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/request_result.h"
#include "search/records/poi.h"

class HotelCandidatePositionResult : public RequestResult {
public:
    explicit HotelCandidatePositionResult(int cityId) : cityId(cityId) {}

    // Nothing without a map that has pairs; else the body is kept, the city's metadata (key 33)
    // stored first, then code, text, payload (key 2) and the area index (key 3).
    void parseHotelCandidatePositionResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data);

    int cityId;
    int responseCode = 0;
    std::optional<std::string> responseDes;
    int64_t totalNumber = 0;
    std::vector<std::shared_ptr<Poi>> candidateListArray;
    bool hasFilterIndex = false;
    int filterIndex = 0;
    std::vector<std::vector<uint8_t>> rawPoiDataArray;

private:
    void parseDataResultWithXmap(const Xmap* map);
};
