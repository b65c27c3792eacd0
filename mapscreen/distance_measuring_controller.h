// The distance-measuring screen over the shared map.
#pragma once

#include "ui/base_view_controller.h"

class DistanceMeasuringController : public BaseViewController {
public:
    std::string className() const override { return "DistanceMeasuringController"; }
};
