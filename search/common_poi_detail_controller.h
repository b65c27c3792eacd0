// The detail screen of an ordinary place.
#pragma once

#include <memory>

#include "search/poi.h"
#include "ui/base_view_controller.h"

// Holds the place and the two flags it was given; nothing in this class reads the flags.
class CommonPoiDetailController : public BaseViewController {
public:
    // The place pointer is moved in, so the caller's argument is left empty.
    CommonPoiDetailController(std::shared_ptr<Poi> poi, bool shouldReplace, bool showRightButton)
        : poi(std::move(poi)), shouldReplace(shouldReplace), showRightButton(showRightButton) {}
    std::string className() const override { return "CommonPoiDetailController"; }

    std::shared_ptr<Poi> poi;
    bool shouldReplace;
    bool showRightButton;
};
