// The channel overview of a city: per channel the items in the city, those nearby and one
// picture; the answer may carry a new channel data-version file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/images/picture.h"
#include "protocol/poi_request.h"
#include "protocol/request_result.h"

class DynamicPoiResult {
public:
    // An entry for a channel the answer left out: both counts 0, no picture.
    static std::shared_ptr<DynamicPoiResult> initNullResultWithDty(int dty);
    // Key 1 type, 2 items in the city, 3 items nearby, 4 the picture's map.
    void parseDynamicPoiResultWithXmap(const Xmap* map);

    int dty = 0;
    int numAllCity = -1;
    int numNearResult = -1;
    std::shared_ptr<Picture> picInfo = std::make_shared<Picture>();
};

class FindCdv;

class FindResult : public RequestResult {
public:
    // The store gives the channels a city has and takes a new data-version file.
    FindResult(int cityId, std::shared_ptr<FindCdv> store) : cid(cityId), store_(std::move(store)) {}
    // Key 0 code, 1 text, 2 the channel list, 3 a new data-version file (written at once).
    void parseFindResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data);
    // The first position whose integer value equals the number; -1 for none.
    static int indexOfDty(int dty, const std::vector<std::string>& array);

    int cid;
    int responseCode = 0;
    std::optional<std::string> responseDes;
    std::vector<std::shared_ptr<DynamicPoiResult>> dataListArray;

private:
    void parseChannelList(const Xmap* map);
    std::shared_ptr<FindCdv> store_;
};

class FindChannelRequest : public PoiRequest {
public:
    // The context's data-version store (its findCdv); nothing: no version is sent.
    FindChannelRequest(std::shared_ptr<FindCdv> store, std::weak_ptr<void> delegate = {},
                       FinishedRequestAction finishedRequestAction = {});

    std::shared_ptr<FindResult> findResult() const { return std::dynamic_pointer_cast<FindResult>(result()); }

    std::string spt;
    std::string pic;
    std::optional<std::string> cdv;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;

private:
    std::shared_ptr<FindCdv> store_;
};
