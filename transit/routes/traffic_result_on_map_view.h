// The screen that shows a route plan on the map, on one step or on the whole plan.
#pragma once

#include <memory>

#include "transit/traffic_plan.h"
#include "ui/base_view_controller.h"

class TrafficResultOnMapView : public BaseViewController {
public:
    // currentIndex: the step, or -1 for the whole plan.
    static std::shared_ptr<TrafficResultOnMapView> initWithTrafficPlanOrBusline(std::shared_ptr<TrafficPlan> plan,
                                                                                 int32_t trafficPlanType,
                                                                                 int currentIndex) {
        auto screen = std::make_shared<TrafficResultOnMapView>();
        screen->trafficPlan = std::move(plan);
        screen->trafficPlanType = trafficPlanType;
        screen->currentIndex = currentIndex;
        return screen;
    }
    std::string className() const override { return "TrafficResultOnMapView"; }

    std::shared_ptr<TrafficPlan> trafficPlan;
    int32_t trafficPlanType = 0;
    int currentIndex = -1;
};
