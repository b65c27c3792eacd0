// The group-purchase partners of the selected city, cached in Documents.
#pragma once

#include <string>
#include <vector>

class GroupPurchaseCorpList {
public:
    static constexpr const char* kFileName = "groupPurchaseCorpList.plist";

    // Asks for the partner list of the selected city's id unless a request is loading. The
    // request itself belongs to the channel screens; until they land it is only counted.
    void sendNewRequest();
    // Writes the partner list to its cache file.
    bool writeRecord() const;

    std::vector<std::string> corpNames;
    int cityId = -1;
    bool isLoading = false;
    int requestsSent = 0;
};
