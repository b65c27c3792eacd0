// The base of the car and walking modes: the data source and delegate that their plan view expects.
#pragma once

#include "transit/screens/routes/plans/common_traffic_plan_view.h"
#include "transit/screens/routes/plans/traffic_plan_sub_controller.h"

class CommonTrafficPlanSubController : public TrafficPlanSubController,
                                       public CommonTrafficPlanViewDataSource,
                                       public CommonTrafficPlanViewDelegate {
public:
    using TrafficPlanSubController::TrafficPlanSubController;

    std::shared_ptr<TrafficPlan> trafficPlan() override { return nullptr; }
    void bottomTipClicked() override {}
};
