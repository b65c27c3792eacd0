// The detail screen of a hotel for a stay: completes the hotel record, fetches its packages for
// the stay and again when the dates change, loads its picture and checks a package before the
// order form opens.
#pragma once

#include <memory>
#include <optional>

#include "hotel/screens/hotel_detail_view.h"
#include "kit/base/date.h"
#include "search/records/hotel_poi.h"
#include "search/screens/poi_detail_base_controller.h"

class BaseRequest;
class FindImageRequest;
class HotelDetailRetrieveDataRequest;
class HotelDetailViewDataSourceImp;
class RequestResult;
class RoomTypeRequest;

class HotelDetailViewController : public PoiDetailBaseController, public HotelDetailViewDelegate {
public:
    // Which waiting indicator is shown: the modal one with its cancel cross, or the bottom one.
    enum AnimationType { kModalAnimation = 0, kBottomAnimation = 1 };

    HotelDetailViewController(std::shared_ptr<Poi> hotel, bool shouldReplace, bool showRightButton,
                              kit::Date checkInDate, kit::Date checkOutDate);
    // The hotel list's way: no replacing, with the map button.
    HotelDetailViewController(std::shared_ptr<HotelPoi> hotel, kit::Date checkInDate, kit::Date checkOutDate)
        : HotelDetailViewController(std::static_pointer_cast<Poi>(hotel), false, true, checkInDate, checkOutDate) {}
    ~HotelDetailViewController() override;
    std::string className() const override { return "HotelDetailViewController"; }

    // ---- the place detail's hooks ----
    void createView() override;
    void addPoiDetailBaseView() override;
    PoiDetailBaseView* getPoiDetailBaseView() override;
    bool poiRequestIsSuccess() override { return poiRequestSuccess; }
    bool poiInfoIsEnough() override;
    void sendPoiRequest() override;
    void cancelPoiRequest() override;
    void cancelRequests() override;
    void ruzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result) override;
    void modalBlackBackGroundViewClosed() override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void sendReloadRequest();

    // ---- what the view and the package table report ----
    void orderBtnClicked(int packageIndex) override;
    void reloadCellClicked() override;
    void dateChangedWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate) override;
    void hotelPictureClicked() override;
    void descriptionClicked() override;

    // ---- requests and their answers ----
    void sendHotelDetailRDataRequestWithCheckInDate(kit::Date checkInDate, kit::Date checkOutDate,
                                                    void (HotelDetailViewController::*finished)(const std::shared_ptr<RequestResult>&));
    void sendFanXingTaoCanRequestCheckInDate(kit::Date checkInDate, kit::Date checkOutDate);
    void sendFanXingTaoCanRequestWithCurrentViewDate();
    void sendRoomTypeRequest(size_t packageIndex);
    void hotelDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& result);
    void reloadResendPoiRequestFinishedAction(const std::shared_ptr<RequestResult>& result);
    void hotelTaoCanRDataRequestFinishedAction(const std::shared_ptr<RequestResult>& result);
    void roomTypeRequestFinished(const std::shared_ptr<RequestResult>& result);
    void listPictureRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data);
    void setListPictureToWaiRequestStatus();
    void prepareViewBottomImage();
    // The hotel has a name and a bookability figure: its map bubble can be the hotel one.
    bool hotelTipInfoIsEnough() const;

    std::shared_ptr<HotelPoi> hotelPoi;
    std::shared_ptr<HotelDetailView> hotelDetailView;
    std::shared_ptr<HotelDetailViewDataSourceImp> hotelDetailViewDataSource;
    std::shared_ptr<HotelDetailRetrieveDataRequest> hotelDetailRetrieveDataRequest;
    std::shared_ptr<RoomTypeRequest> roomTypeRequest;
    std::shared_ptr<FindImageRequest> listPictureRequest;
    std::optional<HotelPoi::FangXingList> lastSortedFangXingArray;
    bool isRequestFangXing = false;
    bool fangXingTaoCanRequestFail = false;
    bool isResendingPoiRequest = false;
    size_t selectedFangXingTaoCanIndex = 0;
    bool isListeningPicture = false;
    int showingAnimationType = kModalAnimation;
    bool poiRequestSuccess = false;
    std::shared_ptr<BaseRequest> currRequestingRequest;
    kit::Date checkInDateInitValue, checkOutDateInitValue;

private:
    std::shared_ptr<HotelDetailViewController> hotelSelf();
    void showPoiMiddleLoadingAnimation();
    void showPoiBottomLoadingAnimation();
    void showPoiDetailLoadingAnimation();
    void hidePoiDetailLoadingAnimation();
    void hotelPoiRequestFailWithResponseCode(int code);
    void setDataSourceDateToRequestDate();
    void sendPictureRequestWithPicture(const std::shared_ptr<HotelListPicture>& picture);
    void pictureRemoveObserver();
    void markSelectedPackageFull();
    void showAlert(const std::string& message);
};
