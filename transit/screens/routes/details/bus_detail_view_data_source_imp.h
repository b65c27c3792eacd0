// Bus detail rows: walking and riding icons, the four-button bar and the plan's station names.
#pragma once

#include "transit/screens/routes/details/traffic_detail_view_data_source_imp.h"

class BusDetailViewDataSourceImp : public TrafficDetailViewDataSourceImp {
public:
    using TrafficDetailViewDataSourceImp::TrafficDetailViewDataSourceImp;

    kit::Size getConstraint() override;
    float getCellWidth() override;
    std::optional<std::string> getPlanCellImageNameWithCellText(const std::string& text, int row) override;
    // Alarm, bookmark, share, error report.
    std::vector<std::shared_ptr<ButtonProperty>> getButtonPropretyArray() override;
    // The names of the plan's stations in order, rebuilt on every call; nothing when there are none.
    std::optional<std::vector<std::string>> getStationNameList();

    std::vector<std::string> stationNameList;
};
