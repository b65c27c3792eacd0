// One review of a place and a place's list of reviews, as the place records carry them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/request_result.h"

class Xmap;

class RuzaRadu {
public:
    // Fills the fields from a review map; a missing or empty map changes nothing.
    void parseRuzaRaduWithXmap(const Xmap* map);
    // 1: written by the logged-in user; 2: written without login on this device while nobody is
    // logged in; 0 otherwise.
    int getRuzaRaduType() const;

    void setPoiName(std::optional<std::string> name) { poiName = std::move(name); }
    void setCityId(std::optional<std::string> city) { cityId = std::move(city); }
    void setRuzaRaduMode(int mode) { ruzaRaduMode = mode; }

    std::optional<std::string> uid;
    std::optional<std::string> content;
    std::optional<std::string> author;
    std::optional<std::string> date;
    int32_t starLevel = 0;
    int32_t ruzaRaduMode = 0;
    std::optional<std::string> poiName;
    std::optional<std::string> cityId;
    int64_t userId = -1;
    std::optional<std::string> clientId;
};

class RuzaRaduResult : public RequestResult {
public:
    void setResponseCode(int code) { responseCode = code; }
    void setTotalNumOnServer(int total) { totalNumOnServer = total; }
    // The reviews of this user or device first, then the others newest first.
    void sortRuzaRaduArray();
    // Key 0 the response code, 1 its text, 2 the reviews, 3 the total on the server.
    void parseRuzaRaduResultWithXmap(const Xmap* map);

    int responseCode = 0;
    std::optional<std::string> responseDes;
    int totalNumOnServer = 0;
    std::vector<std::shared_ptr<RuzaRadu>> ruzaRaduArray;
    std::string ref = "POI";
    // The Base64 text of the list's raw bytes, as place bookmarks keep it.
    std::optional<std::string> base64Data;
};
