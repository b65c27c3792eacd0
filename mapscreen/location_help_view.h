// The screen that explains how to switch location services on.
#pragma once

#include "ui/base_view_controller.h"

class LocationHelpView : public BaseViewController {
public:
    std::string className() const override { return "LocationHelpView"; }
};
