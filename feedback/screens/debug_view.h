// Stand-in for the error report screen about a place or a route plan: it only holds what its
// opener hands over (kind and plan); it draws nothing and sends no report yet.
#pragma once

#include <memory>

#include "transit/records/traffic_plan.h"
#include "ui/base/base_view_controller.h"

class DebugView : public BaseViewController {
public:
    // Type 1: a route plan.
    static std::shared_ptr<DebugView> initWithType(int type) {
        auto screen = std::make_shared<DebugView>();
        screen->type = type;
        return screen;
    }
    std::string className() const override { return "DebugView"; }

    void setTrafficPlan(std::shared_ptr<TrafficPlan> plan) { trafficPlan = std::move(plan); }

    int type = 0;
    std::shared_ptr<TrafficPlan> trafficPlan;
};
