// The add-merchant form: its city is chosen through the select-city screen.
#pragma once

#include <string>

#include "ui/base_view_controller.h"

class AddMerchantView : public BaseViewController {
public:
    std::string className() const override { return "AddMerchantView"; }

    // Keeps the merchant's city and shows its name in the city field.
    void selectCityWithCityId(int cityId);

    int merchantCityId = -1;
    std::string cityFieldText;
};
