// How the merchant and cinema blocks of the detail screens read a record as a place.
#pragma once

#include <optional>
#include <string>

class ShopInfoDataSourceDelegate {
public:
    virtual ~ShopInfoDataSourceDelegate() = default;
    virtual std::optional<std::string> shopName() const = 0;
    virtual std::optional<std::string> addressText() const = 0;
    virtual std::optional<std::string> telText() const = 0;
    // Optional ones: nothing where a record has none.
    virtual std::optional<std::string> shopDistanceText() const { return std::nullopt; }
    virtual std::optional<std::string> shopDesText() const { return std::nullopt; }
};
