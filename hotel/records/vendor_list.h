// The hotel vendors of the selected city.
#pragma once

#include <string>
#include <vector>

class VendorList {
public:
    // Asks for the vendors of the selected city's id unless a request is loading. The request
    // itself belongs to the hotel screens; until they land it is only counted.
    void sendNewRequest();

    std::vector<std::string> vendorNames;
    int cityId = -1;
    bool isLoading = false;
    int requestsSent = 0;
};
