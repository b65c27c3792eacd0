// The route search screen.
#pragma once

#include "ui/base_view_controller.h"

class TrafficSearchController : public BaseViewController {
public:
    TrafficSearchController() = default;
    // Opens on that segment (0 = bus).
    explicit TrafficSearchController(int segmentIndex) : segmentIndex(segmentIndex) {}
    std::string className() const override { return "TrafficSearchController"; }

    int segmentIndex = 0;
};
