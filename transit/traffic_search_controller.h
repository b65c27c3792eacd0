// The route search screen.
#pragma once

#include "ui/base_view_controller.h"

class TrafficSearchController : public BaseViewController {
public:
    std::string className() const override { return "TrafficSearchController"; }
};
