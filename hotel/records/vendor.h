// A hotel booking vendor: id, name, customer-service text and booking telephone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Xmap;

class Vendor {
public:
    // Keys 1 to 4; others, and values of another kind, are skipped.
    void parseVendorWithXmap(const Xmap& map);

    int32_t vendorId = 0;
    std::optional<std::string> vendorName;
    // A label, "$", then telephone numbers separated by "|" or "/".
    std::optional<std::string> servicePhoneNum;
    std::optional<std::string> reservePhoneNum;
};
