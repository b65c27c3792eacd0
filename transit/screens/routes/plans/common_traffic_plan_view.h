// The plan view of the car and walking modes: the shared map with the route, and a tip bar
// with the plan's summary in the map's bottom bar.
#pragma once

#include <memory>

#include "mapscreen/mapview/map_view_handle.h"
#include "transit/screens/routes/plans/traffic_plan_tip_view.h"
#include "transit/screens/routes/plans/traffic_plan_view.h"

class CommonTrafficPlanViewDataSource {
public:
    virtual ~CommonTrafficPlanViewDataSource() = default;
    // The plan to show, or nothing.
    virtual std::shared_ptr<TrafficPlan> trafficPlan() = 0;
};

class CommonTrafficPlanViewDelegate {
public:
    virtual ~CommonTrafficPlanViewDelegate() = default;
    virtual void bottomTipClicked() = 0;
};

class CommonTrafficPlanView : public TrafficPlanView, public TrafficPlanTipViewDelegate {
public:
    static constexpr float kTipHeight = 75;

    // Screen width by the screen height less 43 points.
    static std::shared_ptr<CommonTrafficPlanView> initWithDataSource(
        std::weak_ptr<CommonTrafficPlanViewDataSource> dataSource, std::weak_ptr<CommonTrafficPlanViewDelegate> delegate);
    explicit CommonTrafficPlanView(const kit::Rect& frame) : TrafficPlanView(frame) {}
    std::string className() const override { return "CommonTrafficPlanView"; }

    void loadViews() override;
    void reload() override { loadViews(); }
    // Pin bubbles on again, bottom bar hidden, tip removed; the shared map goes back to its owner.
    void resetStatus() override;
    void trafficPlanTipViewButtonClicked(kit::Button& button, const std::shared_ptr<TrafficPlan>& plan) override;

    std::weak_ptr<CommonTrafficPlanViewDataSource> dataSource;
    std::weak_ptr<CommonTrafficPlanViewDelegate> delegate;
    std::shared_ptr<TrafficPlanTipView> trafficPlanTipView;

protected:
    void loadMapPart();
    void loadTipPart();

private:
    // The view's loan of the shared map view: the plan's tip in the bottom bar.
    MapViewHandle mapHandle_;
};
