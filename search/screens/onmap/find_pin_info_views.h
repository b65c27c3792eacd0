// Result bubbles of the local-life channels: a hot level (exhibitions, films, shows) or a price
// (group purchases) under the name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mapscreen/mapview/map_pin_info_view.h"

class FindPinInfoView : public MapPinInfoView {
public:
    static std::shared_ptr<FindPinInfoView> initWithName(std::string name, int hotLevel);
    std::string className() const override { return "FindPinInfoView"; }
    float addSummaryViewwithY(float y, float maxWidth) override;
    std::string name;
    int hotLevel = 0;
};

class GroupPurchasePinInfoView : public MapPinInfoView {
public:
    // The price before the discount is kept but not shown.
    static std::shared_ptr<GroupPurchasePinInfoView> initWithName(std::string name, std::optional<std::string> price,
                                                                  std::optional<std::string> originPrice);
    std::string className() const override { return "GroupPurchasePinInfoView"; }
    float addSummaryViewwithY(float y, float maxWidth) override;
    std::string name;
    std::optional<std::string> price, originPrice;
};
