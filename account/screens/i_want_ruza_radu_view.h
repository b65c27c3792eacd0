// The screen that chooses a place to review (found on the navigation stack by its class).
#pragma once

#include "ui/base/base_view_controller.h"

class IWantRuzaRaduView : public BaseViewController {
public:
    std::string className() const override { return "IWantRuzaRaduView"; }
};
