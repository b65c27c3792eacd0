// The bus plan list: one row per plan with its line summary, figures and tag badges.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/table_view.h"
#include "transit/records/traffic_plan.h"

class TrafficPlanViewDataSource : public kit::TableViewDataSource {
public:
    static constexpr float kRowHeight = 67;
    // Line names of this many characters or more are cut, except on the last line ridden.
    static constexpr size_t kLongLineName = 11;
    static constexpr size_t kCutLineName = 10;

    explicit TrafficPlanViewDataSource(std::vector<std::shared_ptr<TrafficPlan>> trafficPlanArray)
        : trafficPlanArray(std::move(trafficPlanArray)) {}

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    // The lines ridden joined by "→" (long names cut to 10 characters and "..."), else the
    // second step's text, else "onFootOnly".
    static std::string p_busLineInfoWithTrafficPlan(const TrafficPlan& plan);

    std::vector<std::shared_ptr<TrafficPlan>> trafficPlanArray;
};
