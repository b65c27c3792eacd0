// The found bus lines or stops of a bus-line search.
#pragma once

#include <memory>

#include "transit/bus_line_request.h"
#include "ui/base_view_controller.h"

class BuslineResultController : public BaseViewController {
public:
    explicit BuslineResultController(std::shared_ptr<BusLineRequest> request) : busLineRequest(std::move(request)) {}
    std::string className() const override { return "BuslineResultController"; }
    std::shared_ptr<BusLineRequest> busLineRequest;
};
