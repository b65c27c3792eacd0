// One review of a place, and a paged list of reviews kept in display order with its paging stamps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/request_result.h"

class Xarray;
class Xmap;

// What a review view reads of a review.
class RuzaRaduViewDataSource {
public:
    virtual ~RuzaRaduViewDataSource() = default;
    virtual std::optional<std::string> getAuthorName() const = 0;
    virtual int getStarLevel() const = 0;
    virtual std::optional<std::string> getDateStr() const = 0;
    virtual std::optional<std::string> getRuzaRaduContent() const = 0;
    virtual std::optional<std::string> getRuzaRaduSourceUrl() const = 0;
    virtual std::optional<std::string> getRuzaRaduId() const = 0;
    // The server's count, plus the like entered here and not yet confirmed.
    virtual int64_t getZanNum() const = 0;
};

class RuzaRadu : public RuzaRaduViewDataSource {
public:
    // The field codes asked for in a review list, two hex digits each, in this order.
    static constexpr const char* kFieldCodes = "000102030406070809" "0a0b0c0d0e0f1011121314151f20";

    // Fills the fields from a review map; a missing or empty map changes nothing.
    void parseRuzaRaduWithXmap(const Xmap* map);
    // 1: written by the logged-in user; 2: written without login on this device while nobody is
    // logged in; 0 otherwise.
    int getRuzaRaduType() const;
    bool isOwn() const { return getRuzaRaduType() != 0; }
    // Every field copied; the tag list is a new list of the same tags.
    std::shared_ptr<RuzaRadu> copy() const { return std::make_shared<RuzaRadu>(*this); }

    std::optional<std::string> getAuthorName() const override { return author; }
    int getStarLevel() const override { return starLevel; }
    std::optional<std::string> getDateStr() const override { return date; }
    std::optional<std::string> getRuzaRaduContent() const override { return content; }
    std::optional<std::string> getRuzaRaduSourceUrl() const override { return url; }
    std::optional<std::string> getRuzaRaduId() const override { return uid; }
    int64_t getZanNum() const override;

    void setPoiName(std::optional<std::string> name) { poiName = std::move(name); }
    void setCityId(std::optional<std::string> city) { cityId = std::move(city); }
    void setRuzaRaduMode(int mode) { ruzaRaduMode = mode; }

    std::optional<std::string> uid;
    std::optional<std::string> content;
    std::optional<std::string> author;
    std::optional<std::string> date;
    int32_t starLevel = 0;
    std::optional<std::string> url;
    std::optional<std::string> poiUid;
    int32_t perCapita = 0;
    int32_t taste = 0;
    int32_t service = 0;
    int32_t environment = 0;
    std::optional<std::string> recommendFood;
    int32_t medicalStandards = 0;
    int32_t guanYingXiaoGuo = 0;
    std::vector<std::string> fenWeiArray;
    int32_t status = 0;
    int32_t ruzaRaduMode = 0;
    std::optional<std::string> poiName;
    std::optional<std::string> source;
    std::optional<std::string> cityId;
    int64_t userId = -1;
    std::optional<std::string> clientId;
    int64_t zanNum = 0;
};

class RuzaRaduResult : public RequestResult {
public:
    // Keys 0 (code), 1 (text) and 2 (the review part); also used on stored bytes.
    void parseRuzaRaduResultWithXmap(const Xmap* map);
    void parseRuzaRaduInfoWithXmap(const Xmap* map);
    // Adds a page: a review already listed under the same id is replaced; "after" pages go in
    // behind the own reviews at the head, others at the end; the stamps move; then the sort.
    void parseRuzaRaduArrayWithXarray(const Xarray* array);
    // The own reviews first in their order, then the others, later date text first; a stable
    // sort, so equal dates keep their order.
    void sortRuzaRaduArray();
    // Widens the newest and oldest stamps to the text; nothing for nothing.
    void setNewAndOldTimeStamp(const std::optional<std::string>& stamp);

    void setResponseCode(int code) { responseCode = code; }
    void setTotalNumOnServer(int total) { totalNumOnServer = total; }
    // The review listed under the id, or null.
    std::shared_ptr<RuzaRadu> ruzaRaduWithId(const std::string& id) const;

    int responseCode = 0;
    std::optional<std::string> responseDes;
    int totalNumOnServer = 0;
    std::vector<std::shared_ptr<RuzaRadu>> ruzaRaduArray;
    std::optional<std::string> info;
    // Base64 text of the first answer's map bytes, so a stored place can read its reviews again.
    std::vector<uint8_t> base64Data;
    std::optional<std::string> theNewTimeStamp;
    std::optional<std::string> oldTimeStamp;
    std::optional<std::string> direction;
    std::map<std::string, std::shared_ptr<RuzaRadu>> ruzaRaduDic;
    std::string ref = "POI";
};
