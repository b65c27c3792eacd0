// The route plan screen: the plans of one travel mode at a time, switched in the navigation
// bar; each mode keeps its own request and last good result.
#pragma once

#include <memory>

#include "transit/records/start_end.h"
#include "transit/screens/routes/details/traffic_map_base_controller.h"
#include "transit/screens/routes/plans/traffic_plan_sub_controller.h"
#include "transit/requests/traffic_request.h"

class CustomSegmentedControl;
class BusPlanSubController;
class CarPlanSubController;
class FootPlanSubController;

class TrafficPlanViewControllerDelegate {
public:
    virtual ~TrafficPlanViewControllerDelegate() = default;
    virtual void swapStartEnd() = 0;
    // Selects the segment without sending the segment action.
    virtual void setSelectSegmentIndex(int index) = 0;
};

class TrafficPlanViewController : public TrafficMapBaseController {
public:
    // The request of the answered search (its result is set); the mode of that result shows first.
    static std::shared_ptr<TrafficPlanViewController> initWithTrafficRequest(std::shared_ptr<TrafficRequest> request);
    TrafficPlanViewController() = default;
    std::string className() const override { return "TrafficPlanViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;

    // Selects the segment of the plan type and has the opener's switch follow.
    void setSegmentIndexByPlanType(int32_t planType);
    // After a successful search with swapped places in the bus mode.
    void swapStartEnd();
    void p_segmentAction(CustomSegmentedControl& control);
    // The sub-controller of a plan type; nothing for none.
    std::shared_ptr<TrafficPlanSubController> subControllerForPlanType(PlanType type) const;

    std::weak_ptr<TrafficPlanViewControllerDelegate> delegate;
    void setDelegate(std::weak_ptr<TrafficPlanViewControllerDelegate> d) { delegate = std::move(d); }

    std::shared_ptr<TrafficRequest> trafficRequest;
    std::shared_ptr<TrafficResult> trafficResult;
    std::shared_ptr<CustomSegmentedControl> segmentedControl;
    std::shared_ptr<BusPlanSubController> busPlanController;
    std::shared_ptr<CarPlanSubController> carPlanController;
    std::shared_ptr<FootPlanSubController> footPlanContoller;
    std::shared_ptr<TrafficPlanSubController> currPlanController;
    std::shared_ptr<StartEnd> startEnd;

private:
    void trySwitchFromSubController(const std::shared_ptr<TrafficPlanSubController>& from,
                                    const std::shared_ptr<TrafficPlanSubController>& to);
};
