// The bus route detail screen: paged through all plans, with an alarm on a station of the plan.
#pragma once

#include "transit/screens/routes/details/bus_detail_view.h"
#include "transit/screens/routes/details/traffic_detail_controller.h"

namespace kit {
class Timer;
}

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
    static constexpr double kAlarmConfirmationSeconds = 0.5;

    // Sets an alarm on stop i of the plan on show; without a fix at all, the location help.
    void alarmStationSelectedWithIndex(int index) override;
    void p_dismissAlertView();
    void willPresentAlertView(kit::AlertView& alert) override;
    const std::shared_ptr<kit::AlertView>& alarmAlert() const { return alarmAlert_; }

private:
    std::shared_ptr<kit::AlertView> alarmAlert_;
    std::shared_ptr<kit::Timer> alarmAlertTimer_;
};
