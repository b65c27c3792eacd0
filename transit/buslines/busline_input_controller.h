// The bus-line and station input screen.
#pragma once

#include "ui/base_view_controller.h"

class BuslineInputController : public BaseViewController {
public:
    // Search type 3 by station, 4 by line; result-list type 0 the common list.
    BuslineInputController(int cityId, int buslineSearchType, int busLineResultControllertype)
        : cityId(cityId), buslineSearchType(buslineSearchType), busLineResultControllertype(busLineResultControllertype) {}
    std::string className() const override { return "BuslineInputController"; }

    int cityId = 0;
    int buslineSearchType = 0;
    int busLineResultControllertype = 0;
};
