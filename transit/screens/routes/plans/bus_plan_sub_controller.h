// The bus mode of the route plan screen: the plan list, the swap of the two places and the bus details.
#pragma once

#include <memory>

#include "transit/screens/routes/plans/bus_plan_view.h"
#include "transit/screens/routes/plans/traffic_plan_sub_controller.h"

class BusPlanSubController : public TrafficPlanSubController, public BusPlanViewDelegate {
public:
    static std::shared_ptr<BusPlanSubController> initWithOriginRequest(const std::shared_ptr<TrafficRequest>& origin,
                                                                       const std::shared_ptr<StartEnd>& startEnd);
    explicit BusPlanSubController(std::weak_ptr<StartEnd> startEnd) : TrafficPlanSubController(std::move(startEnd)) {}

    SegmentIndex segmentIndex() const override { return SegmentIndex::bus; }
    void cellClickedAtIndex(int index) override;
    void swapButtonClicked() override;

    void showView() override;

    std::shared_ptr<TrafficRequest> swappedRequest;
    std::shared_ptr<BusPlanViewDataSourceImp> dataSource;
    std::shared_ptr<BusPlanView> busPlanView;

protected:
    // The bus list keeps its result even after a swap of the places elsewhere.
    bool resultFits() const override { return static_cast<bool>(trafficResult); }
    void takeResult(const std::shared_ptr<TrafficResult>& result, bool swapped) override;
};
