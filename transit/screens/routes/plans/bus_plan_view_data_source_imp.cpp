/*
 * Builds the bus plan view's texts and plan list from the held TrafficResult: the start and end
 * names, the taxi summary, and a new list data source over the result's plans. Each method reads
 * result when it is called, so setResult takes effect on the next call.
 */
#include "transit/screens/routes/plans/bus_plan_view_data_source_imp.h"

#include "transit/screens/routes/plans/traffic_plan_tip_view.h"

std::string BusPlanViewDataSourceImp::topTipText() const {
    // Without a result the arrow stands alone. A missing name counts as empty, so a result with
    // neither name gives the same text.
    if (!result) return "→";
    return result->startName.value_or("") + "→" + result->endName.value_or("");
}

std::string BusPlanViewDataSourceImp::bottomTipText() const {
    std::string text;
    if (!result || !result->trafficResultExtraInfo) return text;
    const auto& taxi = *result->trafficResultExtraInfo;
    for (const auto* piece : {&taxi.taxiDuration, &taxi.taxiDistance, &taxi.taxiCost})
        TrafficPlanTipView::addFormatStr(*piece, text, "，");
    return text;
}

std::shared_ptr<TrafficPlanViewDataSource> BusPlanViewDataSourceImp::trafficPlanViewDataSource() {
    planViewDataSource = std::make_shared<TrafficPlanViewDataSource>(
        result ? result->trafficPlanArray : std::vector<std::shared_ptr<TrafficPlan>>{});
    return planViewDataSource;
}
