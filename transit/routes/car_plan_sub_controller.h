// The car mode of the route plan screen: its own type-2 request, the map-and-tip view and the car detail.
#pragma once

#include <memory>

#include "transit/routes/car_plan_view.h"
#include "transit/routes/common_traffic_plan_sub_controller.h"

// Passes itself to its car view as both data source and delegate.
class CarPlanSubController : public CommonTrafficPlanSubController {
public:
    static std::shared_ptr<CarPlanSubController> initWithOriginRequest(const std::shared_ptr<TrafficRequest>& origin,
                                                                       const std::shared_ptr<StartEnd>& startEnd);
    explicit CarPlanSubController(std::weak_ptr<StartEnd> startEnd)
        : CommonTrafficPlanSubController(std::move(startEnd)) {}

    void trySwitchToWithSuccessfulHandler(SwitchHandler handler) override;
    void leave() override { carPlanView->resetStatus(); }
    SegmentIndex segmentIndex() const override { return SegmentIndex::car; }
    std::shared_ptr<TrafficPlan> trafficPlan() override;
    void bottomTipClicked() override;

    void requestFinished(const std::shared_ptr<RequestResult>& result);
    void showView();

    // This request is separate from the origin request and is always of the car type.
    std::shared_ptr<TrafficRequest> trafficRequest;
    // The car answer being shown; it stays null until an answer arrives or the origin supplies
    // one.
    std::shared_ptr<TrafficResult> trafficResult;
    std::shared_ptr<CarPlanView> carPlanView;
};
