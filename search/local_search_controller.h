// The nearby search screen around a place.
#pragma once

#include <memory>

#include "search/place_object.h"
#include "ui/base_view_controller.h"

class LocalSearchController : public BaseViewController {
public:
    // fromMainPage: opened from the map screen's bar or the device-position bubble.
    LocalSearchController(std::shared_ptr<PlaceObject> place, bool fromMainPage)
        : place(std::move(place)), fromMainPage(fromMainPage) {}
    std::string className() const override { return "LocalSearchController"; }

    std::shared_ptr<PlaceObject> place;
    bool fromMainPage;
};
