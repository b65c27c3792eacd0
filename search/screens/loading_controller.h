// The screen between a place in a list and its detail screen: fetches the complete place when
// needed, then puts the detail screen of its subtype in its own place on the navigation stack.
#pragma once

#include <memory>
#include <optional>

#include "kit/base/date.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"

class RetrieveDataOperateRequest;
class RequestResult;
class UpdateRuzaRaduDelegate;

class LoadingController : public BaseViewController {
public:
    static constexpr double kOneDaySeconds = 86400;
    // The fields a complete place carries (keys 02 and 0c to 10 are not asked for).
    static constexpr const char* kPlaceFieldKeys = "000103040506070809" "0a0b11121314151617";

    LoadingController(std::shared_ptr<Poi> poi, bool shouldReplace, bool showRecommandPoi = true);
    LoadingController(std::shared_ptr<Poi> poi, bool shouldReplace, kit::Date checkInDate, kit::Date checkOutDate,
                      bool showRecommandPoi = true);
    ~LoadingController() override;
    std::string className() const override { return "LoadingController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    void sendPoiRequest();
    void poiRequestFinished(const std::shared_ptr<RequestResult>& result);
    void pushPoiDetailViewController();
    void sendNewRequest() { sendPoiRequest(); }
    void popViewAndSendNewRequest();

    std::shared_ptr<Poi> poi;
    std::shared_ptr<RetrieveDataOperateRequest> poiRequest;
    bool shouldReplace;
    bool showRecommandPoi;
    // The stay, for a hotel.
    std::optional<kit::Date> checkInDate, checkOutDate;
    std::weak_ptr<UpdateRuzaRaduDelegate> updateRuzaRaduDelegate;

private:
    void hideLoading();
    void showNetErrorAlert();
};
