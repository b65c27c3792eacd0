// The base of screens that show a route plan on the shared map.
#pragma once

#include <memory>

#include "transit/traffic_plan.h"
#include "ui/base_view_controller.h"

class TrafficMapBaseController : public BaseViewController {
public:
    std::string className() const override { return "TrafficMapBaseController"; }

    // Fits the shared map to the plan and draws its pins and lines.
    virtual void setResultMapInitStateWithTrafficPlan(const std::shared_ptr<TrafficPlan>& plan) {
        shownPlan = plan;
    }

    std::shared_ptr<TrafficPlan> shownPlan;
};
