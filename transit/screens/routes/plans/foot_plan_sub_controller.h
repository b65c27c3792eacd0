// The walking mode of the route plan screen: its own type-3 request, its last good result and
// the map-and-tip view.
#pragma once

#include <memory>

#include "transit/screens/routes/plans/common_traffic_plan_sub_controller.h"

class FootPlanSubController : public CommonTrafficPlanSubController {
public:
    static std::shared_ptr<FootPlanSubController> initWithOriginRequest(const std::shared_ptr<TrafficRequest>& origin,
                                                                        const std::shared_ptr<StartEnd>& startEnd);
    explicit FootPlanSubController(std::weak_ptr<StartEnd> startEnd)
        : CommonTrafficPlanSubController(std::move(startEnd)) {}

    void leave() override;
    SegmentIndex segmentIndex() const override { return SegmentIndex::walking; }
    // The first plan of the result, or nothing.
    std::shared_ptr<TrafficPlan> trafficPlan() override;
    // Opens the walking detail of all plans at plan 0.
    void bottomTipClicked() override;

    void showView() override;

    std::shared_ptr<TrafficRequest> originRequest;
    std::shared_ptr<TrafficResult> originResult;
    std::shared_ptr<CommonTrafficPlanView> footPlanView;

protected:
    void takeResult(const std::shared_ptr<TrafficResult>& result, bool swapped) override;
};
