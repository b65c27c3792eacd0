// The screen that loads a complete place and then shows its detail screen.
#pragma once

#include <memory>
#include <optional>

#include "kit/base/date.h"

#include "search/poi.h"
#include "ui/base_view_controller.h"

class LoadingController : public BaseViewController {
public:
    LoadingController(std::shared_ptr<Poi> poi, bool shouldReplace, bool showRecommandPoi = true)
        : poi(std::move(poi)), shouldReplace(shouldReplace), showRecommandPoi(showRecommandPoi) {}
    std::string className() const override { return "LoadingController"; }

    std::shared_ptr<Poi> poi;
    // The stay, for a hotel.
    std::optional<kit::Date> checkInDate, checkOutDate;
    bool shouldReplace;
    bool showRecommandPoi;
};
