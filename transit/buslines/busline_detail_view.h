// One bus line's detail: its stops, one of them highlighted.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "transit/bus_line.h"
#include "ui/base_view_controller.h"

class BuslineDetailView : public BaseViewController {
public:
    explicit BuslineDetailView(std::shared_ptr<BusLine> busline) : busline(std::move(busline)) {}
    std::string className() const override { return "BuslineDetailView"; }
    // The stop of that name is shown highlighted.
    void setDefaultHightlightIndexWithStopName(std::optional<std::string> name) { highlightedStopName = std::move(name); }
    std::shared_ptr<BusLine> busline;
    std::optional<std::string> highlightedStopName;
};
