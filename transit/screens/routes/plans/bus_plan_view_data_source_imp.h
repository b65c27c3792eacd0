// What the bus plan view reads: the plan list over the latest result, the route line and the taxi line.
#pragma once

#include <memory>
#include <string>

#include "transit/screens/routes/plans/traffic_plan_view_data_source.h"
#include "transit/records/traffic_result.h"

class BusPlanViewDataSourceImp {
public:
    explicit BusPlanViewDataSourceImp(std::shared_ptr<TrafficResult> result = nullptr) : result(std::move(result)) {}

    void setResult(std::shared_ptr<TrafficResult> value) { result = std::move(value); }
    size_t planCount() const { return result ? result->trafficPlanArray.size() : 0; }
    // "start→end".
    std::string topTipText() const;
    // Taxi duration, distance and cost joined by "，"; empty when none has text.
    std::string bottomTipText() const;
    // A new list over the result's current plans, kept in place of the previous one.
    std::shared_ptr<TrafficPlanViewDataSource> trafficPlanViewDataSource();

    std::shared_ptr<TrafficResult> result;
    std::shared_ptr<TrafficPlanViewDataSource> planViewDataSource;
};
