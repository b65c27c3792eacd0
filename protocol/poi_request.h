// The base of every request for places or for data hanging on a place.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "protocol/base_request.h"

class PlaceObject;

class PoiRequest : public BaseRequest {
public:
    PoiRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    // A new search: fresh location pieces, time stamp and address, then the send.
    void sendNewRequest() { sendRequest(); }
    // Appends ";" and the text to the extension tags; an empty text changes nothing.
    void appendExt(const std::string& text);
    // "yyyy/MM/dd HH:mm:ss" of now, local time.
    void setTimeStamp();
    // A chosen place gives the search position, the map centre the search centre; the user's
    // position and a plain point give neither.
    void setSearchPlace(const PlaceObject& place);

    std::optional<std::string> k;
    float x = 0, y = 0;
    int s = 20;
    int w = 1;
    std::optional<std::string> ts;
    std::optional<std::string> nf;
    std::string cmv = "1";
    int dty = 0;
    std::optional<std::string> poiId;
    int subty = 0;
    std::optional<std::string> appendAction;
    std::string hs = "all";
    std::string ext = "cf";
    std::optional<std::string> info;
    float cx = 0, cy = 0;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    // Only a new time stamp: the location pieces and address of the last new search stay.
    void resetParaForRetrieveMore() override;
};
