// The bus route detail screen: paged through all plans, with an alarm on a station of the plan.
#pragma once

#include "transit/routes/bus_detail_view.h"
#include "transit/routes/traffic_detail_controller.h"

// Also serves as the bus detail view's delegate. The templated base factory builds the object as
// this subclass, so these overrides apply.
class BusDetailController : public TrafficDetailController, public BusDetailViewDelegate {
public:
    static std::shared_ptr<BusDetailController> initWithTrafficPlanArray(std::vector<std::shared_ptr<TrafficPlan>> plans,
                                                                         int showIndex) {
        return TrafficDetailController::initWithTrafficPlanArray<BusDetailController>(std::move(plans), showIndex);
    }
    std::string className() const override { return "BusDetailController"; }

    void viewDidLoad() override;
    std::shared_ptr<TrafficDetailViewDataSourceImp> getDataSourceWithTrafficPlanArray(
        const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) override;
    std::shared_ptr<TrafficDetailView> getTrafficDetailView() override;
    // Selecting an alarm station is accepted here and ignored.
    void alarmStationSelectedWithIndex(int) override {}
};
