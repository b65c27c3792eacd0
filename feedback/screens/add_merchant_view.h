// The add-merchant form: its city is chosen through the select-city screen.
#pragma once

#include <optional>
#include <string>

#include "mapdata/screens/select_city_controller.h"
#include "ui/base/base_view_controller.h"

class AddMerchantView : public BaseViewController, public SelectCityDelegate {
public:
    // Prefilled with the city and the name typed into the search.
    explicit AddMerchantView(int cityId = -1, std::optional<std::string> merchantName = std::nullopt)
        : merchantCityId(cityId), merchantName(std::move(merchantName)) {}
    std::string className() const override { return "AddMerchantView"; }

    // Keeps the merchant's city and shows its name in the city field.
    void selectCityWithCityId(int cityId) override;
    // Pushes the select-city screen once (until this screen shows again).
    void switchHotelCity();
    void viewWillAppear(bool animated) override;

    int merchantCityId = -1;
    std::string cityFieldText;
    std::optional<std::string> merchantName;

private:
    bool selectCityPushed_ = false;
};
