// The walking route detail screen.
#pragma once

#include "transit/screens/routes/details/traffic_detail_controller.h"

class FootDetailController : public TrafficDetailController {
public:
    static std::shared_ptr<FootDetailController> initWithTrafficPlanArray(std::vector<std::shared_ptr<TrafficPlan>> plans,
                                                                          int showIndex) {
        return TrafficDetailController::initWithTrafficPlanArray<FootDetailController>(std::move(plans), showIndex);
    }
    std::string className() const override { return "FootDetailController"; }

    void viewDidLoad() override;
    std::shared_ptr<TrafficDetailViewDataSourceImp> getDataSourceWithTrafficPlanArray(
        const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) override;
    std::shared_ptr<TrafficDetailView> getTrafficDetailView() override;
};
