// The group-purchase partners by id: loaded from their cache file at start-up, refreshed from
// the server, saved back when the application goes to the background.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "channels/records/group_purchase_corp.h"

class GroupPurchaseCorpRequest;

using GroupPurchaseCorpDictionary = std::map<std::string, std::shared_ptr<GroupPurchaseCorp>>;

// The cache file Documents/"groupCorp" (XML, saved in UTF-16) and the badge logos
// Documents/"corp<id>.png". It reads into and writes from the registry's dictionary.
class GroupCorpBookmark {
public:
    static constexpr const char* kFileName = "groupCorp";

    // Seeds the file and logos from the resources when no file stands there, then loads it.
    explicit GroupCorpBookmark(GroupPurchaseCorpDictionary& dic);

    // Reads the file into the dictionary; an unreadable file adds nothing.
    void xmlFileParse();
    // The text of the file for the partners held. Values are escaped, so a name cannot end
    // its attribute and add or change partners.
    std::string recordText() const;
    // Writes the logos that have bytes and the file; false when the file could not be written.
    bool writeRecord() const;

    static std::filesystem::path filePath();

private:
    void seedFromResources() const;

    GroupPurchaseCorpDictionary& dic_;
};

class GroupPurchaseCorpList : public std::enable_shared_from_this<GroupPurchaseCorpList> {
public:
    static constexpr const char* kRegistryFields = "1f70787576";

    // Loads the cache; the owner then calls sendNewRequest.
    GroupPurchaseCorpList();
    ~GroupPurchaseCorpList();

    // Asks for the partners of the selected city unless a request is already loading.
    void sendNewRequest();
    // The partner held under the decimal id; an id not held starts a refresh and gives nothing.
    std::shared_ptr<GroupPurchaseCorp> getGroupPurchaseCorpWithKey(const std::optional<std::string>& key);
    // Saves the cache.
    bool writeRecord() const;
    // The answer: each partner replaces the one held under its id; the others stay.
    void setGroupPurchaseCorpDic(const std::shared_ptr<GrpPchseCorpResult>& result);

    const std::shared_ptr<GroupPurchaseCorpRequest>& corpsRequest() const { return corpsRequest_; }

    GroupPurchaseCorpDictionary groupPurchaseCorpDic;
    bool isLoading = false;
    int requestsSent = 0;

private:
    std::shared_ptr<GroupPurchaseCorpRequest> corpsRequest_;
    GroupCorpBookmark groupCorpBookmark_;
};
