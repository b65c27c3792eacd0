// One route plan: its steps with their texts, its figures and the summary texts of plan lists.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "transit/records/place.h"
#include "transit/records/plan_tag.h"
#include "transit/records/traffic_step.h"

class TrafficPlan {
public:
    using Text = std::optional<std::string>;

    explicit TrafficPlan(int32_t trafficPlanType) : trafficPlanType(trafficPlanType) {}

    // The plan's own keys first, then the steps (their texts need the heading and the length).
    void parseTrafficPlanWithXmap(const Xmap* map);
    // Composes every step's text and the summaries; steps without text are left out.
    void parseTrafficStepArray(std::vector<std::shared_ptr<TrafficStep>>& list, const Xarray* array);
    void parsePlanTagArray(std::vector<std::shared_ptr<PlanTag>>& list, const Xarray* array);
    // The stops to board and leave, a name twice only for places at least 200 m apart;
    // nothing when there are none.
    std::optional<std::vector<std::shared_ptr<Place>>> busStationList();
    void addStation(const std::shared_ptr<Place>& station,
                    std::map<std::string, std::shared_ptr<Place>>& nameToStationDictionary);

    Text planDescription;
    int64_t totalLength = 0;
    std::vector<std::shared_ptr<TrafficStep>> trafficStepArray;
    Text actionOrient;
    Text carTimeEvaluation, carTotalDistance, carTrafficLightNum, carTaxiCost;
    int64_t carBias = 0;
    Text footTimeEvaluation, footTotalDistance, footTaxiCost;
    Text busTimeEvaluation, busTotalDistance, busTotalFootDistance, busStopsNum;
    std::vector<std::shared_ptr<PlanTag>> planTagArray;

    DataRange dataRange;
    std::optional<std::string> base64Data;
    int32_t trafficPlanType;
    int32_t dataVersion = 13;
    Text startName, endName;
    kit::Point startLocation, endLocation;
    // Bus steps of the plan: one more than the transfers.
    int32_t transferTimes = 0;
    std::string busLineInfo, transferTimesInfo, totalLengthInfo;
    int32_t bias = 0;
    Text aliasForBookmark, aliasForRecentBrowser;

private:
    std::vector<std::shared_ptr<Place>> stationList_;
};
