// The car plan view: the map and tip bar of the common plan view.
#pragma once

#include "transit/routes/common_traffic_plan_view.h"

class CarPlanView : public CommonTrafficPlanView {
public:
    static std::shared_ptr<CarPlanView> initWithDataSource(std::weak_ptr<CommonTrafficPlanViewDataSource> dataSource,
                                                           std::weak_ptr<CommonTrafficPlanViewDelegate> delegate);
    explicit CarPlanView(const kit::Rect& frame) : CommonTrafficPlanView(frame) {}
    std::string className() const override { return "CarPlanView"; }
};
