// The car mode of the route plan screen: its own type-2 request, the map-and-tip view and the car detail.
#pragma once

#include <memory>

#include "transit/screens/routes/plans/car_plan_view.h"
#include "transit/screens/routes/plans/common_traffic_plan_sub_controller.h"

class BuslineOptionTableDataSource;
class PromptView;

class CarPlanSubController : public CommonTrafficPlanSubController,
                             public CarPlanViewDataSource,
                             public CarPlanViewDelegate {
public:
    // The route preferences: bias, title, action code.
    struct Preference {
        int bias;
        const char* title;
        const char* code;
    };
    static constexpr Preference kPreferences[] = {{1, "时间最短", "TGL"}, {2, "路程最短", "TGM"}, {3, "不走高速", "TGN"}};
    static constexpr const char* kPromptKey = "showCarBiasPrompt";

    static std::shared_ptr<CarPlanSubController> initWithOriginRequest(const std::shared_ptr<TrafficRequest>& origin,
                                                                       const std::shared_ptr<StartEnd>& startEnd);
    explicit CarPlanSubController(std::weak_ptr<StartEnd> startEnd)
        : CommonTrafficPlanSubController(std::move(startEnd)) {}

    void leave() override { carPlanView->resetStatus(); }
    SegmentIndex segmentIndex() const override { return SegmentIndex::car; }
    std::shared_ptr<TrafficPlan> trafficPlan() override;
    void bottomTipClicked() override;

    void showView() override;
    // The preference choice: the right button opens it, a row resends only for another bias.
    void rightButtonItemClicked() override;
    void preferenceSelected(int row) override;
    std::shared_ptr<kit::TableViewDataSource> preferenceTableDataSource() override;
    void p_showPromptViewIfNeeded();
    // The preference of the result shown; 0 before the first own car request.
    int trafficRequestBias() const { return trafficRequestBias_; }
    const std::shared_ptr<PromptView>& preferencePromptView() const { return preferencePromptView_; }

    std::shared_ptr<CarPlanView> carPlanView;

protected:
    void takeResult(const std::shared_ptr<TrafficResult>& result, bool swapped) override;

private:
    int trafficRequestBias_ = 0;
    std::shared_ptr<PromptView> preferencePromptView_;
    std::shared_ptr<BuslineOptionTableDataSource> preferenceTableDataSource_;
};
