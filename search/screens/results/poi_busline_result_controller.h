// The bus lines a place search found, with a last row that shows the same search's merchants.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "protocol/records/place_object.h"
#include "search/requests/poi_list_request.h"
#include "transit/screens/buslines/busline_result_controller.h"

class PoiBuslineResultController : public BuslineResultController {
public:
    static constexpr const char* kTitle = "线路列表";

    // Takes over the place request, whose answer holds the bus lines; a stop row does nothing
    // here (the list has no request of its own for a stop's lines).
    PoiBuslineResultController(std::shared_ptr<PoiListRequest> request, std::shared_ptr<PlaceObject> specifyPlace);
    static std::shared_ptr<PoiBuslineResultController> initWithPoiListRequest(
        std::shared_ptr<PoiListRequest> request, std::shared_ptr<PlaceObject> specifyPlace);
    ~PoiBuslineResultController() override;
    std::string className() const override { return "PoiBuslineResultController"; }

    void viewDidLoad() override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    std::shared_ptr<BusLineResult> getBuslineResult() override;
    std::optional<std::string> getSearchKey() override;
    void sendRetriveMoreBusLineRequest() override;
    void otherActionWithIndex(int index) override;
    std::optional<std::string> getTitleTextWithResultType(int resultType) override;
    void modalBlackBackGroundViewClosed() override;

    void poiSearchRequestFinishedRequestAction(const std::shared_ptr<RequestResult>& result);
    void merchantSearchRequestFinishedRequestAction(const std::shared_ptr<RequestResult>& result);

    std::shared_ptr<PoiListRequest> poiListRequest;
    std::shared_ptr<PoiListRequest> merchantSearchRequest;
    std::shared_ptr<PlaceObject> specifyPlace;

protected:
    void wire() override;
    int requestBty() const override { return 0; }
    int requestCity() const override { return poiListRequest ? poiListRequest->c : 0; }
};
