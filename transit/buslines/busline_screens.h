// The bus-line screens a place's detail opens: the found lines or stops, and one line's detail.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "transit/bus_line.h"
#include "transit/bus_line_request.h"
#include "ui/base_view_controller.h"

class BuslineResultController : public BaseViewController {
public:
    explicit BuslineResultController(std::shared_ptr<BusLineRequest> request) : busLineRequest(std::move(request)) {}
    std::string className() const override { return "BuslineResultController"; }
    std::shared_ptr<BusLineRequest> busLineRequest;
};

class BuslineDetailView : public BaseViewController {
public:
    explicit BuslineDetailView(std::shared_ptr<BusLine> busline) : busline(std::move(busline)) {}
    std::string className() const override { return "BuslineDetailView"; }
    // The stop of that name is shown highlighted.
    void setDefaultHightlightIndexWithStopName(std::optional<std::string> name) { highlightedStopName = std::move(name); }
    std::shared_ptr<BusLine> busline;
    std::optional<std::string> highlightedStopName;
};
