// The user's partner orders; so far only what opens it.
#pragma once

#include "ui/base/base_view_controller.h"

class OrderListViewController : public BaseViewController {
public:
    std::string className() const override { return "OrderListViewController"; }
};
