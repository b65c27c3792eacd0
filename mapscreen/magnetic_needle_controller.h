// The compass screen.
#pragma once

#include "ui/base_view_controller.h"

// Adds nothing beyond its class name to the base controller.
class MagneticNeedleController : public BaseViewController {
public:
    std::string className() const override { return "MagneticNeedleController"; }
};
