// The answer to a route request: plans, or candidate stations for an ambiguous end, and taxi figures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "protocol/request_result.h"
#include "transit/records/traffic_plan.h"

class AlternativeStation {
public:
    // Key 1 the name, 2 and 3 the position, 4 the address.
    void parseAlternativeStationWithXmap(const Xmap* map);

    std::optional<std::string> stationName;
    kit::Point location;
    std::optional<std::string> address;
};

class TrafficResultExtraInfo {
public:
    // Key 1 duration, 2 distance, 3 cost of a taxi.
    void parseTrafficResultExtraInfoWithXmap(const Xmap* map);

    std::optional<std::string> taxiDuration, taxiDistance, taxiCost;
};

class TrafficResult : public RequestResult {
public:
    enum ResultType { kPlans = 1, kAlternativeStations = 2 };

    // The two points are accepted and not used: the plans take their ends from their steps.
    void parseTrafficResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data, int32_t type,
                                    kit::Point startLoc, kit::Point endLoc);
    void parseTrafficPlanArray(const Xarray* array);
    static void parseAlternativeStationArray(std::vector<std::shared_ptr<AlternativeStation>>& list,
                                             const Xarray* array);
    void setTrafficResultStartName(std::optional<std::string> name, kit::Point) { startName = std::move(name); }
    void setTrafficResultEndName(std::optional<std::string> name, kit::Point) { endName = std::move(name); }
    // Only the first plan of a car answer takes the preference.
    void setBias(int32_t bias);
    // No plans and no candidate stations.
    bool isNull() const;

    int32_t resultType = 0;
    std::optional<std::string> startName, endName;
    std::vector<std::shared_ptr<TrafficPlan>> trafficPlanArray;
    std::shared_ptr<TrafficResultExtraInfo> trafficResultExtraInfo;
    std::vector<std::shared_ptr<AlternativeStation>> startAlternativeStationArray, endAlternativeStationArray;
    int32_t resultState = 0;
    std::optional<std::string> resultStateDes;
    int32_t trafficPlanType = 0;
    // The answer's bytes; the plans' ranges point into them.
    std::vector<uint8_t> serverData;
};
