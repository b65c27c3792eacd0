// The place lookup at a point: the place request that names what lies at a position.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "search/records/poi.h"

struct ReverseLocatePoiResult {
    int responseCode = 0;
    std::vector<std::shared_ptr<Poi>> poiListArray;
};

class ReverseLocatePoiRequest {
public:
    // The result is null on failure.
    using Finished = std::function<void(const std::shared_ptr<ReverseLocatePoiResult>&)>;
    explicit ReverseLocatePoiRequest(Finished finished) : finished_(std::move(finished)) {}

    void setK(std::string text) { k = std::move(text); }
    void setX(float lon) { x = lon; }
    void setY(float lat) { y = lat; }
    void setC(int city) { c = city; }
    void sendNewRequest() { sending = true; }
    // Nothing is reported after a cancel.
    void cancelRequest() { sending = false; }
    // Hands the answer to the finish action while the request is still out.
    void finish(const std::shared_ptr<ReverseLocatePoiResult>& result) {
        if (!sending) return;
        sending = false;
        if (finished_) finished_(result);
    }

    std::string k;
    float x = 0, y = 0;
    int c = 0;
    bool sending = false;

private:
    Finished finished_;
};
