// The place result list.
#pragma once

#include <memory>

#include "search/place_object.h"
#include "search/requests/poi_list_request.h"
#include "ui/base_view_controller.h"

// The place result list screen, made by initWithPoiSearchRequest with the list request whose
// results it shows and a place passed along as specifyPlace; both are kept as shared pointers, and
// className returns the screen's fixed name.
class PoiSearchResultView : public BaseViewController {
public:
    static std::shared_ptr<PoiSearchResultView> initWithPoiSearchRequest(std::shared_ptr<PoiListRequest> request,
                                                                         std::shared_ptr<PlaceObject> specifyPlace) {
        auto screen = std::make_shared<PoiSearchResultView>();
        screen->poiListRequest = std::move(request);
        screen->specifyPlace = std::move(specifyPlace);
        return screen;
    }
    std::string className() const override { return "PoiSearchResultView"; }

    std::shared_ptr<PoiListRequest> poiListRequest;
    std::shared_ptr<PlaceObject> specifyPlace;
};
