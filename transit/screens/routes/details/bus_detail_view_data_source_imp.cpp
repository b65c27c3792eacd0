/*
 * Supplies the bus parts of the detail data source: text size limits, the icon for each step row,
 * the four-button bar, and the station names for the alarm list.
 */
#include "transit/screens/routes/details/bus_detail_view_data_source_imp.h"

#include "context/context.h"

// Text may be 36 points narrower than the screen and at most 400 high.
kit::Size BusDetailViewDataSourceImp::getConstraint() { return {Context::current().screenWidth() - 36, 400}; }

float BusDetailViewDataSourceImp::getCellWidth() { return Context::current().screenWidth() - 48; }

std::optional<std::string> BusDetailViewDataSourceImp::getPlanCellImageNameWithCellText(const std::string& text,
                                                                                       int row) {
    // Row 0 is the origin and row stepCount()+1 the destination; with 3 steps, rows 1 to 3 are
    // steps and row 4 is the destination.
    if (row == 0) return "originImage";
    if (static_cast<size_t>(row) == stepCount() + 1) return "destinationImage";
    std::string walking = Context::current().text("onFootAbout");
    // The empty check stops an empty walking phrase from matching every text and marking every
    // step as walking.
    return !walking.empty() && text.find(walking) != std::string::npos ? "walkImage" : "transitImage";
}

std::vector<std::shared_ptr<ButtonProperty>> BusDetailViewDataSourceImp::getButtonPropretyArray() {
    return {ButtonProperty::buttonPropertyWithTitle("闹铃", "alarmImage", "blackBgImage", ""), bookmarkButton(),
            shareButton(), ButtonProperty::buttonPropertyWithTitle("纠错", "debugButtonImage", "blackBgImage", "")};
}

std::optional<std::vector<std::string>> BusDetailViewDataSourceImp::getStationNameList() {
    // The list is cleared on every call so names do not pile up, and null stations are skipped.
    stationNameList.clear();
    if (trafficPlan)
        if (auto stations = trafficPlan->busStationList())
            for (const auto& station : *stations)
                if (station) stationNameList.push_back(station->name);
    if (stationNameList.empty()) return std::nullopt;
    return stationNameList;
}
