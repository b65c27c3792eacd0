// The car route detail screen.
#pragma once

#include "transit/screens/routes/details/traffic_detail_controller.h"

// Only the title, data source and view are overridden; all other behaviour comes from
// TrafficDetailController.
class CarDetailController : public TrafficDetailController {
public:
    // Goes through the base template so the new object is built as a CarDetailController.
    static std::shared_ptr<CarDetailController> initWithTrafficPlanArray(std::vector<std::shared_ptr<TrafficPlan>> plans,
                                                                         int showIndex) {
        return TrafficDetailController::initWithTrafficPlanArray<CarDetailController>(std::move(plans), showIndex);
    }
    std::string className() const override { return "CarDetailController"; }

    void viewDidLoad() override;
    // Returns a CarDetailViewDataSourceImp built from all plans and the given plan.
    std::shared_ptr<TrafficDetailViewDataSourceImp> getDataSourceWithTrafficPlanArray(
        const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) override;
    // Builds a CarDetailView the size of the controller's bounds.
    std::shared_ptr<TrafficDetailView> getTrafficDetailView() override;
};
