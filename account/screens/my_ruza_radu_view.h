// The user's own reviews (found on the navigation stack by its class).
#pragma once

#include "ui/base/base_view_controller.h"

class MyRuzaRaduView : public BaseViewController {
public:
    std::string className() const override { return "MyRuzaRaduView"; }
};
