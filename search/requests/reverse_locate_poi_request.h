// Which places lie at a map point or match an address text.
#pragma once

#include "search/records/poi.h"
#include "protocol/poi_request.h"

class ReverseLocatePoiResult : public RequestResult {
public:
    explicit ReverseLocatePoiResult(int cityId) : cityId(cityId) {}

    // Key 0 response code, 1 response text, 2 the data map.
    void parseReverseLocatePoiResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data);
    // Key 1 the total, key 2 the places.
    void parseDataResultWithXmap(const Xmap* map);
    // Places of a subtype without a record class, and elements that are no map, are left out.
    void parsePoiArrayWithXarray(const Xarray* array);

    int cityId;
    int responseCode = 0;
    std::optional<std::string> responseDes;
    std::vector<std::shared_ptr<Poi>> poiListArray;
    int64_t totalNumber = 0;
};

class ReverseLocatePoiRequest : public PoiRequest {
public:
    ReverseLocatePoiRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    std::shared_ptr<ReverseLocatePoiResult> reverseLocatePoiResult() const {
        return std::dynamic_pointer_cast<ReverseLocatePoiResult>(result());
    }

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
