// The chooser of the intended stations when a route's start or end name was unclear.
#pragma once

#include <memory>

#include "transit/routes/set_start_end_text_location_protocol.h"
#include "transit/traffic_request.h"
#include "ui/base_view_controller.h"

// Receives the chosen stations. On top of the start and end text protocol, it takes an
// AlternativeStation for either end and adds a call that finishes filling the ends.
class AlternativeStationViewDelegate : public SetStartEndTextLocationProtocol {
public:
    virtual void setStartTextAndLocationWithAlternativeStation(const std::shared_ptr<AlternativeStation>& station) = 0;
    virtual void setEndTextAndLocationWithAlternativeStation(const std::shared_ptr<AlternativeStation>& station) = 0;
    virtual void finishFillStartAndEndPoint() = 0;
};

// Shares the route request with the screen that opens it. It holds its delegate weakly, so it does
// not keep that receiver alive.
class AlternativeStationView : public BaseViewController {
public:
    AlternativeStationView(std::shared_ptr<TrafficRequest> trafficRequest,
                           std::weak_ptr<AlternativeStationViewDelegate> delegate)
        : trafficRequest(std::move(trafficRequest)), delegate(std::move(delegate)) {}
    std::string className() const override { return "AlternativeStationView"; }

    std::shared_ptr<TrafficRequest> trafficRequest;
    std::weak_ptr<AlternativeStationViewDelegate> delegate;
};
