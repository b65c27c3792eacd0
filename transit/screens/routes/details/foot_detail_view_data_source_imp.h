// Walking detail rows: text 48 points narrower than the screen, turn icons read from the step text.
#pragma once

#include "transit/screens/routes/details/traffic_detail_view_data_source_imp.h"

class FootDetailViewDataSourceImp : public TrafficDetailViewDataSourceImp {
public:
    using TrafficDetailViewDataSourceImp::TrafficDetailViewDataSourceImp;

    kit::Size getConstraint() override;
    float getCellWidth() override;
    std::optional<std::string> getPlanCellImageNameWithCellText(const std::string& text, int row) override;
};
