// The group-purchase partners of the selected city, cached in Documents.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One group-purchase partner.
class GroupPurchaseCorp {
public:
    std::optional<std::string> name, tel;
    // The partner's logo picture, when the list carried one.
    std::optional<std::vector<uint8_t>> logo;
    // How the partner refunds.
    std::optional<std::string> refundDes;
};

class GroupPurchaseCorpList {
public:
    static constexpr const char* kFileName = "groupPurchaseCorpList.plist";

    // Asks for the partner list of the selected city's id unless a request is loading. The
    // request itself belongs to the channel screens; until they land it is only counted.
    void sendNewRequest();
    // Writes the partner list to its cache file.
    bool writeRecord() const;
    // The partner stored under the id (decimal text); a missing one asks for the list again.
    // Nothing for no key.
    std::shared_ptr<GroupPurchaseCorp> getGroupPurchaseCorpWithKey(const std::optional<std::string>& key);

    std::vector<std::string> corpNames;
    std::map<std::string, std::shared_ptr<GroupPurchaseCorp>> groupPurchaseCorpDic;
    int cityId = -1;
    bool isLoading = false;
    int requestsSent = 0;
};
