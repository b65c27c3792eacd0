// The user-centre screen (found on the navigation stack by its class).
#pragma once

#include "ui/base/base_view_controller.h"

class UserCenterView : public BaseViewController {
public:
    std::string className() const override { return "UserCenterView"; }
};
