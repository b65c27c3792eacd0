// The screen that shows a route plan on the map, on one step or on the whole plan.
#pragma once

#include <memory>

#include "transit/bus_line.h"
#include "transit/traffic_plan.h"
#include "ui/base_view_controller.h"

class TrafficResultOnMapViewDelegate {
public:
    virtual ~TrafficResultOnMapViewDelegate() = default;
    // A bus line's stop became the current one.
    virtual void selectMapTipIndex(int) {}
};

class TrafficResultOnMapView : public BaseViewController {
public:
    // currentIndex: the step, or -1 for the whole plan.
    static std::shared_ptr<TrafficResultOnMapView> initWithTrafficPlanOrBusline(std::shared_ptr<TrafficPlan> plan,
                                                                                 int32_t trafficPlanType,
                                                                                 int currentIndex) {
        auto screen = std::make_shared<TrafficResultOnMapView>();
        screen->trafficPlan = std::move(plan);
        screen->trafficPlanType = trafficPlanType;
        screen->currentIndex = currentIndex;
        return screen;
    }
    static std::shared_ptr<TrafficResultOnMapView> initWithBusline(std::shared_ptr<BusLine> line, int currentIndex) {
        auto screen = std::make_shared<TrafficResultOnMapView>();
        screen->busline = std::move(line);
        screen->trafficPlanType = BusLine::kTrafficPlanType;
        screen->currentIndex = currentIndex;
        return screen;
    }
    std::string className() const override { return "TrafficResultOnMapView"; }
    void setDelegate(std::weak_ptr<TrafficResultOnMapViewDelegate> d) { delegate = std::move(d); }

    std::shared_ptr<BusLine> busline;
    std::weak_ptr<TrafficResultOnMapViewDelegate> delegate;

    std::shared_ptr<TrafficPlan> trafficPlan;
    int32_t trafficPlanType = 0;
    int currentIndex = -1;
};
