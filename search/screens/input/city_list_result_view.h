// The choice among other cities where a place search found results.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "search/records/city_results.h"
#include "ui/masks/mask_view_with_table.h"

class CityListResultView : public MaskViewWithTable {
public:
    // One row per city: its name and the number of places found there.
    static std::shared_ptr<CityListResultView> initWithCityList(
        std::weak_ptr<MaskViewWithTableDelegate> delegate,
        const std::vector<std::shared_ptr<CityAndNumberResult>>& cities, int selectedIndex);
    std::string className() const override { return "CityListResultView"; }

    std::string getTitleString() override;
    void setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) override;
};
