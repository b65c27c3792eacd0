// The address input of a route's start or end.
#pragma once

#include <memory>
#include <string>

#include "transit/routes/set_start_end_text_location_protocol.h"
#include "ui/base_view_controller.h"

class TrafficInputController : public BaseViewController {
public:
    // setStartEndFlag: false for the start, true for the end.
    TrafficInputController(std::weak_ptr<SetStartEndTextLocationProtocol> delegate, int cityId, std::string searchText,
                           bool setStartEndFlag)
        : delegate(std::move(delegate)), cityId(cityId), searchText(std::move(searchText)),
          setStartEndFlag(setStartEndFlag) {}
    std::string className() const override { return "TrafficInputController"; }

    std::weak_ptr<SetStartEndTextLocationProtocol> delegate;
    int cityId = 0;
    std::string searchText;
    bool setStartEndFlag = false;
};
