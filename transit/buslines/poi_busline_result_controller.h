// The bus lines a place search found, listed for the user to pick.
#pragma once

#include <memory>

#include "search/place_object.h"
#include "search/requests/poi_list_request.h"
#include "ui/base_view_controller.h"

class PoiBuslineResultController : public BaseViewController {
public:
    // Takes over the place request, whose answer holds the bus lines.
    PoiBuslineResultController(std::shared_ptr<PoiListRequest> request, std::shared_ptr<PlaceObject> specifyPlace)
        : poiListRequest(std::move(request)), specifyPlace(std::move(specifyPlace)) {
        if (poiListRequest) poiListRequest->setDelegate({}, {});
    }
    std::string className() const override { return "PoiBuslineResultController"; }

    std::shared_ptr<PoiListRequest> poiListRequest;
    std::shared_ptr<PlaceObject> specifyPlace;
};
