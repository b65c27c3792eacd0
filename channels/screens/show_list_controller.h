// The show list screen, opened with a request that already holds its first page.
#pragma once

#include <memory>

#include "channels/requests/data_list_request.h"
#include "protocol/records/place_object.h"
#include "ui/base/base_view_controller.h"

class ShowListController : public BaseViewController {
public:
    ShowListController(std::shared_ptr<DataListRequest> request, std::shared_ptr<PlaceObject> specifyPlace)
        : dataListRequest(std::move(request)), specifyPlace(std::move(specifyPlace)) {}
    std::string className() const override { return "ShowListController"; }

    std::shared_ptr<DataListRequest> dataListRequest;
    std::shared_ptr<PlaceObject> specifyPlace;
};
