// The subway block of a station place: first and last trains, then the exits with their stations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/view.h"
#include "transit/subway_info.h"

class SubwayStationSearchDelegate {
public:
    virtual ~SubwayStationSearchDelegate() = default;
    virtual void searchBusStations(const std::string& stationName) = 0;
};

// From y 4: the times when there are some, then the exits 7 lower; the height is the end.
class SubwayView : public kit::View {
public:
    static constexpr float kRowHeight = 45;
    SubwayView(const kit::Rect& frame, const std::vector<std::shared_ptr<SubwayTime>>& subwayTimes,
               const std::vector<std::shared_ptr<SubwayExitInfo>>& subwayExits,
               std::weak_ptr<SubwayStationSearchDelegate> delegate);
    std::string className() const override { return "SubwayView"; }
};
