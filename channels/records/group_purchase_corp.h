// A group-purchase partner and the answer of the partner request.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/request_result.h"
#include "protocol/xobject.h"

class GroupPurchaseCorp {
public:
    // Key 31 id, 112 telephone, 114 order page, 115 order-entry caption, 116 wide logo, 117
    // name, 118 refund text, 119 fast purchase (low byte), 120 badge logo; the others are
    // ignored. `data` is the answer's bytes, not needed here.
    void parseGroupPurchaseCorpWithXmap(const Xmap* map, const std::vector<uint8_t>* data = nullptr);

    int corpId = 0;
    std::optional<std::string> tel, url, tips, name, refundDes;
    bool supportFastPurchase = false;
    // Present and empty in a new record; a cached partner without a logo file has none.
    std::optional<std::vector<uint8_t>> logo = std::vector<uint8_t>{};
    std::optional<std::vector<uint8_t>> longLogo = std::vector<uint8_t>{};
};

class GrpPchseCorpResult : public RequestResult {
public:
    // Key 0 code, 1 text, 2 the payload.
    void parseCorpResultWithXmap(const Xmap* map, const std::vector<uint8_t>* data = nullptr);
    // Key 1 the number of partners, key 2 their records.
    void parseCorpListWithXmap(const Xmap* map, const std::vector<uint8_t>* data = nullptr);
    void parseCorpListWithXArray(const Xarray* array, const std::vector<uint8_t>* data = nullptr);

    int corpsNum() const { return corpsNum_; }

    int responseCode = 0;
    std::optional<std::string> responseDes;
    std::vector<std::shared_ptr<GroupPurchaseCorp>> corpArray;

private:
    int corpsNum_ = 0;
};
