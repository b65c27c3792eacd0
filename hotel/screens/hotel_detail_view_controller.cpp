/*
 * Drives a hotel's detail screen. It completes the hotel record with a retrieve request and
 * fetches the packages again when the stay's dates change or a reload is asked. It checks a chosen
 * package with a room-type request before pushing the order form, and it fetches or waits for the
 * hotel's list picture. One retrieve request object is kept and reused; each send gives it a
 * different finish method, so the path that sent it decides which handler runs. The flags
 * isResendingPoiRequest and isRequestFangXing block a second reload or date change while one is
 * running, and the view with its data source is built only once the hotel has enough data to draw.
 */
#include "hotel/screens/hotel_detail_view_controller.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "hotel/records/hotel_order.h"
#include "hotel/requests/hotel_detail_retrieve_data_request.h"
#include "hotel/requests/room_type_request.h"
#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "hotel/screens/hotel_info_controller.h"
#include "hotel/screens/photo_grid_view_controller.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/img_cache.h"
#include "search/records/record_op_results.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "ui/base/screen_openers.h"
#include "ui/masks/load_mask_view.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

// Both 200 and 201 count as a good answer for the retrieve handlers; the room-type handler below
// tests for 200 alone.
bool accepted(int code) { return code == 200 || code == 201; }

}  // namespace

HotelDetailViewController::HotelDetailViewController(std::shared_ptr<Poi> hotel, bool shouldReplace, bool showRightButton,
                                                     kit::Date checkInDate, kit::Date checkOutDate)
    : PoiDetailBaseController(hotel, shouldReplace, showRightButton),
      hotelPoi(std::dynamic_pointer_cast<HotelPoi>(hotel)),
      checkInDateInitValue(checkInDate),
      checkOutDateInitValue(checkOutDate) {
    if (!hotelPoi) {
        // A plain place handed in as a hotel is read as one from here on.
        hotelPoi = std::make_shared<HotelPoi>();
        // The copy is skipped when no place was given, leaving an empty HotelPoi.
        if (hotel) hotelPoi->copyWithPoi(*hotel);
        // Assigning poi makes the base screen work on this same record, so whatever the retrieve
        // writes into hotelPoi is also what the base reads.
        poi = hotelPoi;
    }
    // A list picture not yet requested becomes Waiting, so a later prepareViewBottomImage sends
    // its download.
    setListPictureToWaiRequestStatus();
}

// Stops watching the list picture and cancels each of the three request objects this screen may
// have made.
HotelDetailViewController::~HotelDetailViewController() {
    pictureRemoveObserver();
    if (hotelDetailRetrieveDataRequest) hotelDetailRetrieveDataRequest->cancelRequest();
    if (roomTypeRequest) roomTypeRequest->cancelRequest();
    if (listPictureRequest) listPictureRequest->cancelRequest();
}

std::shared_ptr<HotelDetailViewController> HotelDetailViewController::hotelSelf() {
    // shared_from_this needs the screen to be owned by a shared_ptr already; every request,
    // delegate and observer hookup below goes through this.
    return std::static_pointer_cast<HotelDetailViewController>(shared_from_this());
}

// ---- the view ----

void HotelDetailViewController::createView() {
    // Builds the view at most once, and only when the hotel already has a name, an address and a
    // position in China; otherwise the successful retrieve handler calls this again.
    if (hotelDetailView || !HotelDetailViewDataSourceImp::isViewInitDataEnoughByHotelPoi(*hotelPoi)) return;
    hotelDetailViewDataSource =
        std::make_shared<HotelDetailViewDataSourceImp>(hotelPoi, checkInDateInitValue, checkOutDateInitValue);
    hotelDetailView = HotelDetailView::initWithDataSource(hotelDetailViewDataSource, hotelSelf(), hotelSelf());
    view()->addSubview(hotelDetailView);
}

void HotelDetailViewController::addPoiDetailBaseView() {
    PoiDetailBaseController::addPoiDetailBaseView();
    createView();
}

// Null until createView has built the view.
PoiDetailBaseView* HotelDetailViewController::getPoiDetailBaseView() { return hotelDetailView.get(); }

bool HotelDetailViewController::poiInfoIsEnough() {
    // True after a successful retrieve, or before it when the hotel passed in already carries
    // enough to draw.
    return poiRequestSuccess || HotelDetailViewDataSourceImp::isViewInitDataEnoughByHotelPoi(*hotelPoi);
}

bool HotelDetailViewController::hotelTipInfoIsEnough() const {
    // canBeOrder must be set, even to false; an unset value counts as not enough.
    return !hotelPoi->name.empty() && hotelPoi->canBeOrder.has_value();
}

void HotelDetailViewController::viewWillAppear(bool animated) {
    PoiDetailBaseController::viewWillAppear(animated);
    // Shows the navigation bar again each time the screen appears.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void HotelDetailViewController::viewWillDisappear(bool animated) {
    // The base screen's leaving step is not this screen's: only the picture watch stops.
    BaseViewController::viewWillDisappear(animated);
    // pictureRemoveObserver does nothing when no observer is attached, so this and the destructor
    // may both call it.
    pictureRemoveObserver();
}

void HotelDetailViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // An open date picker is hidden once the screen is gone.
    if (hotelDetailView) hotelDetailView->hideSelectDateViewIfNecessary();
}

// ---- waiting indicators ----

void HotelDetailViewController::showPoiMiddleLoadingAnimation() {
    // The type is recorded first so hidePoiDetailLoadingAnimation knows which indicator to take
    // down.
    showingAnimationType = kModalAnimation;
    if (auto waiting = Context::current().loadingAnimationView()) {
        waiting->setDelegate(hotelSelf());
        waiting->showModalBlackBgWithCancelBtnLoadingView();
    }
}

void HotelDetailViewController::showPoiBottomLoadingAnimation() {
    showingAnimationType = kBottomAnimation;
    if (hotelDetailView) hotelDetailView->showBottomLoadingView();
}

void HotelDetailViewController::showPoiDetailLoadingAnimation() {
    // Without a view there is nothing to show, so the first retrieve for a thin hotel runs with no
    // indicator and leaves the recorded type unchanged.
    if (hotelDetailView) showPoiBottomLoadingAnimation();
}

void HotelDetailViewController::hidePoiDetailLoadingAnimation() {
    // Branches on the last type recorded: bottom hides the view's row, and any other value hides
    // the shared modal view if the context has one.
    if (showingAnimationType == kBottomAnimation) {
        if (hotelDetailView) hotelDetailView->hideBottomLoadingView();
    } else if (auto waiting = Context::current().loadingAnimationView()) {
        waiting->hideLoadingView();
    }
}

// ---- the hotel retrieve ----

void HotelDetailViewController::sendHotelDetailRDataRequestWithCheckInDate(
    kit::Date in, kit::Date out, void (HotelDetailViewController::*finished)(const std::shared_ptr<RequestResult>&)) {
    // requestAction binds the chosen finish method to this screen; the one request object only has
    // its finish action swapped, so whichever path sent last gets the answer.
    auto action = requestAction(hotelSelf(), finished);
    if (hotelDetailRetrieveDataRequest)
        hotelDetailRetrieveDataRequest->setFinishedRequestAction(action);
    else
        hotelDetailRetrieveDataRequest = std::make_shared<HotelDetailRetrieveDataRequest>(hotelSelf(), action, hotelPoi);
    // Asking again for the packages every time: they are the stay's.
    hotelPoi->fangXingArray.reset();
    hotelDetailRetrieveDataRequest->setCheckInDate(in);
    hotelDetailRetrieveDataRequest->setCheckOutDate(out);
    hotelDetailRetrieveDataRequest->setC(hotelPoi->cityId);
    hotelDetailRetrieveDataRequest->sendSingleRequest();
    hotelDetailRetrieveDataRequest->pointResultAtHotel();
    // Remembered so the modal close can cancel whatever is now in flight.
    currRequestingRequest = hotelDetailRetrieveDataRequest;
}

void HotelDetailViewController::sendPoiRequest() {
    // Shows the bottom indicator only if a view exists, and clears the reload row and the success
    // flag before asking.
    showPoiDetailLoadingAnimation();
    if (hotelDetailViewDataSource) {
        hotelDetailViewDataSource->setShowNetNotWell(false);
        hotelDetailViewDataSource->hotelPoiRequestSuccessed = false;
    }
    // The first retrieve uses the dates the screen was opened with.
    sendHotelDetailRDataRequestWithCheckInDate(checkInDateInitValue, checkOutDateInitValue,
                                               &HotelDetailViewController::hotelDetailRequestFinishedAction);
}

void HotelDetailViewController::cancelPoiRequest() {
    // Only the retrieve is cancelled here; cancelRequests also covers the room-type and picture
    // requests.
    if (hotelDetailRetrieveDataRequest) hotelDetailRetrieveDataRequest->cancelRequest();
}

void HotelDetailViewController::cancelRequests() {
    // Adds the room-type and picture requests to what the base cancels.
    PoiDetailBaseController::cancelRequests();
    if (roomTypeRequest) roomTypeRequest->cancelRequest();
    if (listPictureRequest) listPictureRequest->cancelRequest();
}

void HotelDetailViewController::hotelPoiRequestFailWithResponseCode(int code) {
    auto text = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    // No alert is shown when the code has no description.
    if (text) AuxiliaryFunc::popAlertViewWithResponseCode(code, hotelSelf(), text, 0);
}

void HotelDetailViewController::hotelDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    // Holds a strong reference so the screen lives to the end of the handler.
    auto keep = hotelSelf();
    hidePoiDetailLoadingAnimation();
    auto result = std::dynamic_pointer_cast<PoiResult>(answer);
    // No answer at all: the sorted packages are cleared, the browse is still recorded, the reload
    // row is turned on and the view adds its second part.
    if (!answer) {
        hotelPoi->sortedFangXingArray.reset();
        addToRecentBrowserOrBookmarkIfNeed();
        poiRequestSuccess = false;
        if (hotelDetailViewDataSource) hotelDetailViewDataSource->setShowNetNotWell(true);
        if (hotelDetailView) hotelDetailView->addSecondPartView();
        return;
    }
    // An answer of another type or a code other than 200 or 201 only alerts; a non-PoiResult
    // passes code 0.
    if (!result || !accepted(result->responseCode)) {
        hotelPoiRequestFailWithResponseCode(result ? result->responseCode : 0);
        return;
    }
    // An accepted answer carrying no result changes nothing and leaves poiRequestSuccess as it
    // was.
    if (!result->result) return;
    poiRequestSuccess = true;
    // Builds the view now if the hotel was too thin to draw when the screen opened.
    createView();
    if (hotelDetailViewDataSource) hotelDetailViewDataSource->hotelPoiRequestSuccessed = true;
    poiRequestSuccessAction();
    // Marks the list picture Waiting again, since the retrieve may have brought one, then starts
    // or awaits its download.
    setListPictureToWaiRequestStatus();
    prepareViewBottomImage();
    // The second part is added here only when hotelPoi->ruzaRaduResultIsNewwest is set; otherwise
    // ruzaRaduRequestFinishedAction adds it once the retrieve has succeeded.
    if (hotelPoi->ruzaRaduResultIsNewwest && hotelDetailView) hotelDetailView->addSecondPartView();
}

void HotelDetailViewController::ruzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result) {
    PoiDetailBaseController::ruzaRaduRequestFinishedAction(result);
    hidePoiDetailLoadingAnimation();
    if (!hotelDetailView) return;
    // Adds the second part when the ruzaRadu answer is missing, or when it is accepted after the
    // retrieve succeeded; an accepted answer arriving first leaves it to
    // hotelDetailRequestFinishedAction.
    if (!result || (accepted(result->responseCode) && poiRequestSuccess)) hotelDetailView->addSecondPartView();
}

// ---- reload and date change ----

void HotelDetailViewController::reloadCellClicked() {
    // Ignored while a reload or a date change is still running.
    if (isResendingPoiRequest || isRequestFangXing) return;
    sendReloadRequest();
}

void HotelDetailViewController::sendReloadRequest() {
    if (hotelDetailViewDataSource) {
        hotelDetailViewDataSource->setShowNetNotWell(false);
        hotelDetailViewDataSource->hotelPoiRequestSuccessed = false;
    }
    // If the last package fetch failed, the reload fetches only the packages, using the dates the
    // view shows.
    if (fangXingTaoCanRequestFail) {
        sendFanXingTaoCanRequestWithCurrentViewDate();
        return;
    }
    showPoiBottomLoadingAnimation();
    isResendingPoiRequest = true;
    // A full reload asks again with the opening dates, not the view's current stay.
    sendHotelDetailRDataRequestWithCheckInDate(checkInDateInitValue, checkOutDateInitValue,
                                               &HotelDetailViewController::reloadResendPoiRequestFinishedAction);
}

void HotelDetailViewController::reloadResendPoiRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    auto keep = hotelSelf();
    // The flag drops before any branch, so another reload is possible whatever the outcome.
    isResendingPoiRequest = false;
    hidePoiDetailLoadingAnimation();
    auto result = std::dynamic_pointer_cast<PoiResult>(answer);
    if (!answer) {
        if (hotelDetailViewDataSource) hotelDetailViewDataSource->setShowNetNotWell(true);
        // On no answer, the package table is redrawn with its reload row.
        if (hotelDetailView) hotelDetailView->refresFangXingTaoCanView();
        return;
    }
    if (!result || !accepted(result->responseCode)) {
        hotelPoiRequestFailWithResponseCode(result ? result->responseCode : 0);
        return;
    }
    if (!result->result) return;
    poiRequestSuccess = true;
    if (hotelDetailViewDataSource) hotelDetailViewDataSource->hotelPoiRequestSuccessed = true;
    // On success the existing view is refreshed rather than rebuilt; createView is not called on
    // this path.
    if (hotelDetailView) hotelDetailView->refreshFangXingAndDescriptonView();
    poiRequestSuccessAction();
    prepareViewBottomImage();
}

void HotelDetailViewController::dateChangedWithCheckInDate(kit::Date in, kit::Date out) {
    // A date change made while a package fetch runs is dropped.
    if (isRequestFangXing) return;
    sendFanXingTaoCanRequestCheckInDate(in, out);
}

void HotelDetailViewController::sendFanXingTaoCanRequestWithCurrentViewDate() {
    // Without a data source there are no view dates, so nothing is sent.
    if (!hotelDetailViewDataSource) return;
    sendFanXingTaoCanRequestCheckInDate(hotelDetailViewDataSource->checkInDate, hotelDetailViewDataSource->checkOutDate);
}

void HotelDetailViewController::sendFanXingTaoCanRequestCheckInDate(kit::Date in, kit::Date out) {
    // The shown sorted packages are kept in lastSortedFangXingArray so a refused or cancelled
    // change can restore them, then both lists are cleared for the fetch.
    hotelPoi->fangXingArray.reset();
    lastSortedFangXingArray = hotelPoi->sortedFangXingArray;
    hotelPoi->sortedFangXingArray.reset();
    if (hotelDetailViewDataSource) hotelDetailViewDataSource->setShowNetNotWell(false);
    fangXingTaoCanRequestFail = false;
    showPoiMiddleLoadingAnimation();
    // Set before sending; the finish handler and the modal close are what clear it.
    isRequestFangXing = true;
    sendHotelDetailRDataRequestWithCheckInDate(in, out, &HotelDetailViewController::hotelTaoCanRDataRequestFinishedAction);
}

void HotelDetailViewController::setDataSourceDateToRequestDate() {
    // Copies back only the dates the request holds; it is called on success and on a network
    // failure, so both leave the view on the dates last asked for.
    if (!hotelDetailViewDataSource || !hotelDetailRetrieveDataRequest) return;
    if (hotelDetailRetrieveDataRequest->checkInDate)
        hotelDetailViewDataSource->checkInDate = *hotelDetailRetrieveDataRequest->checkInDate;
    if (hotelDetailRetrieveDataRequest->checkOutDate)
        hotelDetailViewDataSource->checkOutDate = *hotelDetailRetrieveDataRequest->checkOutDate;
}

void HotelDetailViewController::hotelTaoCanRDataRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    auto keep = hotelSelf();
    isRequestFangXing = false;
    hidePoiDetailLoadingAnimation();
    auto result = std::dynamic_pointer_cast<PoiResult>(answer);
    // An answer that is not an accepted PoiResult restores the packages kept before the change and
    // leaves the view's dates where they were.
    if (answer && (!result || !accepted(result->responseCode))) {
        hotelPoiRequestFailWithResponseCode(result ? result->responseCode : 0);
        // A refused change keeps the stay and the packages shown before, as a cancel does.
        hotelPoi->sortedFangXingArray = lastSortedFangXingArray;
        lastSortedFangXingArray.reset();
        if (hotelDetailView) hotelDetailView->refresFangXingTaoCanView();
        return;
    }
    // Accepted but empty: returns with lastSortedFangXingArray still held and nothing redrawn.
    if (answer && !result->result) return;
    // No answer: the packages stay empty and the failure flag makes the next sendReloadRequest
    // fetch packages again.
    if (!answer) {
        hotelPoi->sortedFangXingArray.reset();
        fangXingTaoCanRequestFail = true;
        if (hotelDetailViewDataSource) hotelDetailViewDataSource->setShowNetNotWell(true);
    }
    lastSortedFangXingArray.reset();
    setDataSourceDateToRequestDate();
    if (hotelDetailView) hotelDetailView->refresFangXingTaoCanView();
}

void HotelDetailViewController::modalBlackBackGroundViewClosed() {
    // Closing the modal during a package fetch acts like a refusal: the earlier packages come back
    // and the failure flag makes the next reload fetch packages.
    if (isRequestFangXing) {
        isRequestFangXing = false;
        hotelPoi->sortedFangXingArray = lastSortedFangXingArray;
        lastSortedFangXingArray.reset();
        fangXingTaoCanRequestFail = true;
        if (hotelDetailView) hotelDetailView->refresFangXingTaoCanView();
    }
    // Cancels whichever request was sent last, the retrieve or the room-type check, and forgets
    // it.
    if (currRequestingRequest) currRequestingRequest->cancelRequest();
    currRequestingRequest.reset();
}

// ---- booking ----

void HotelDetailViewController::orderBtnClicked(int packageIndex) {
    // Rejects negative and past-the-end indexes; with 3 packages, -1 and 3 both do nothing.
    if (packageIndex < 0 || static_cast<size_t>(packageIndex) >= hotelPoi->fangXingCount()) return;
    sendRoomTypeRequest(static_cast<size_t>(packageIndex));
}

void HotelDetailViewController::sendRoomTypeRequest(size_t index) {
    auto package = hotelPoi->fangXingAt(index);
    // The data source is needed for the stay's dates.
    if (!package || !hotelDetailViewDataSource) return;
    // Kept so the answer handler knows which package to mark full or to book.
    selectedFangXingTaoCanIndex = index;
    showPoiMiddleLoadingAnimation();
    // Made once; later sends reuse it with new fields.
    if (!roomTypeRequest)
        roomTypeRequest = std::make_shared<RoomTypeRequest>(
            hotelSelf(), requestAction(hotelSelf(), &HotelDetailViewController::roomTypeRequestFinished));
    roomTypeRequest->vendorid = std::to_string(package->vendorId);
    roomTypeRequest->hotelid = package->vendorHotelId;
    roomTypeRequest->roomid = package->fangXingId;
    roomTypeRequest->pkgid = package->taoCanId;
    // Dates come from the view's current stay as year-month-day strings, not from the opening
    // dates.
    roomTypeRequest->checkindate = AuxiliaryFunc::getCommonYMDString(hotelDetailViewDataSource->checkInDate);
    roomTypeRequest->checkoutdate = AuxiliaryFunc::getCommonYMDString(hotelDetailViewDataSource->checkOutDate);
    roomTypeRequest->sendRequest();
    currRequestingRequest = roomTypeRequest;
}

void HotelDetailViewController::showAlert(const std::string& message) {
    const std::string ok = Context::current().text("ok");
    // A single-button alert with an empty title.
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, nullptr, {ok}));
}

void HotelDetailViewController::markSelectedPackageFull() {
    auto package = hotelPoi->fangXingAt(selectedFangXingTaoCanIndex);
    // If the index no longer names a package, only the description of code 824 is shown.
    if (!package) {
        showAlert(AuxiliaryFunc::getResponseDesWithResponseCode(824).value_or(""));
        return;
    }
    package->canBeOrderNum = 0;
    if (hotelDetailView) hotelDetailView->refresFangXingTaoCanView();
    showAlert("该房型已经订满，\n建议换个房型吧！");
}

void HotelDetailViewController::roomTypeRequestFinished(const std::shared_ptr<RequestResult>& answer) {
    auto keep = hotelSelf();
    hidePoiDetailLoadingAnimation();
    auto result = std::dynamic_pointer_cast<RoomTypeResult>(answer);
    // Any answer that is not a RoomTypeResult, including none, gets the network alert.
    if (!result) {
        showAlert(Context::current().text("netProblemAndRetry"));
        return;
    }
    // 824 is tested before the 200 test, so it marks the package full instead of giving the
    // generic alert.
    if (result->responseCode == 824) {
        markSelectedPackageFull();
        return;
    }
    if (result->responseCode != 200) {
        showAlert(AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode).value_or(""));
        return;
    }
    // The load mask is hidden only on a 200 answer.
    if (auto mask = Context::current().loadMaskView()) mask->hide();
    auto info = result->roomTypeDynamicInfo;
    // Missing dynamic info or fewer than 1 bookable room also counts as full, but only while the
    // selected package still exists; otherwise nothing is shown.
    if (!info || info->numOfCanBeOrder < 1) {
        if (hotelPoi->fangXingAt(selectedFangXingTaoCanIndex)) markSelectedPackageFull();
        return;
    }
    auto package = hotelPoi->fangXingAt(selectedFangXingTaoCanIndex);
    auto order = std::make_shared<HotelOrder>();
    order->hotelPoi = hotelPoi;
    order->roomTypeDynamicInfo = info;
    // The order takes the stay the view shows.
    order->checkInDate = hotelDetailViewDataSource->checkInDate;
    order->checkOutDate = hotelDetailViewDataSource->checkOutDate;
    order->selectedFanXingTaoCanIndex = static_cast<uint32_t>(selectedFangXingTaoCanIndex);
    // vendorId falls back to 0 when the package is gone.
    order->vendorId = package ? package->vendorId : 0;
    const auto& openers = Context::current().screenOpeners();
    // The order form comes from a factory in the context; with no factory or no form, nothing is
    // pushed.
    auto form = openers && openers->makeHotelOrderForm ? openers->makeHotelOrderForm(order) : nullptr;
    if (auto* navigation = navigationController(); navigation && form) navigation->pushViewController(form, true);
}

// ---- the map, the pictures and the introduction ----

void HotelDetailViewController::rightButtonItemClicked(kit::Control* sender) {
    PoiDetailBaseController::rightButtonItemClicked(sender);
    // The map gets the view's stay only if the data source exists.
    auto map = PoiResultOnMapController::initWithPoi(hotelPoi, shouldReplace());
    if (hotelDetailViewDataSource) {
        map->checkInDate = hotelDetailViewDataSource->checkInDate;
        map->checkOutDate = hotelDetailViewDataSource->checkOutDate;
    }
    // A hotel lacking a name or a bookability value is shown on the map as a plain place.
    map->showAsCommonPoi = !hotelTipInfoIsEnough();
    Context::current().setNeedRemoveLocationPinView(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(map, true);
}

void HotelDetailViewController::hotelPictureClicked() {
    Context::current().addRecord("SEBH");
    char count[32];
    // The count goes into a 32-byte buffer; snprintf cuts the text to fit.
    std::snprintf(count, sizeof count, "(%zu张)", hotelPoi->pictureArray.size());
    if (auto* navigation = navigationController())
        navigation->pushViewController(PhotoGridViewController::initWithPictureArray(hotelPoi->pictureArray, "酒店图片", count),
                                       true);
}

void HotelDetailViewController::descriptionClicked() {
    Context::current().addRecord("SEBI");
    // The introduction screen gets the name, the facilities and the long introduction.
    auto source = std::make_shared<HotelInfoDataSource>(hotelPoi->name, hotelPoi->hotelFacilities, hotelPoi->longIntroduce);
    if (auto* navigation = navigationController())
        navigation->pushViewController(HotelInfoController::initWithDataSource(std::move(source)), true);
}

void HotelDetailViewController::setListPictureToWaiRequestStatus() {
    // Only a NotRequested picture moves to Waiting; one that is Loading, Cached or Failed keeps
    // its state.
    if (hotelPoi->listPicture && hotelPoi->listPicture->dataStatus() == Picture::NotRequested)
        hotelPoi->listPicture->setDataStatus(Picture::Waiting);
}

void HotelDetailViewController::prepareViewBottomImage() {
    auto& picture = hotelPoi->listPicture;
    // A hotel with no list picture gets one with no address and stops here, so no download is
    // tried.
    if (!picture) {
        picture = HotelListPicture::initWithUrl(std::nullopt);
        return;
    }
    const auto& cache = Context::current().imgCache();
    // A picture marked Cached but with no image in memory and none in the image cache is fetched
    // again by resetting it to Waiting.
    if (picture->dataStatus() == Picture::Cached && picture->url() && !picture->image &&
        !(cache && cache->imageIsExist(picture->url())))
        picture->setDataStatus(Picture::Waiting);
    if (picture->dataStatus() == Picture::Waiting) {
        sendPictureRequestWithPicture(picture);
    } else if (picture->dataStatus() == Picture::Loading && !isListeningPicture) {
        // The list is fetching it: wait for its outcome.
        std::weak_ptr<HotelDetailViewController> weak = hotelSelf();
        // Registered under this pointer and holding only a weak reference; it ignores every state
        // but Cached and Failed, then refreshes the view and removes itself.
        picture->addStatusObserver(this, [weak](int, int now) {
            auto screen = weak.lock();
            if (!screen || (now != Picture::Cached && now != Picture::Failed)) return;
            if (screen->hotelDetailView) screen->hotelDetailView->refreshBottomDesImageView();
            screen->pictureRemoveObserver();
        });
        // Stops a second observer from being added while this one is attached.
        isListeningPicture = true;
    }
}

void HotelDetailViewController::pictureRemoveObserver() {
    if (!isListeningPicture) return;
    if (hotelPoi && hotelPoi->listPicture) hotelPoi->listPicture->removeStatusObserver(this);
    isListeningPicture = false;
}

void HotelDetailViewController::sendPictureRequestWithPicture(const std::shared_ptr<HotelListPicture>& picture) {
    // A picture with no address is not fetched and keeps its state.
    if (!picture->url()) return;
    if (!listPictureRequest) {
        std::weak_ptr<HotelDetailViewController> weak = hotelSelf();
        // Made once with a weak reference, so a pending download does not keep the screen alive;
        // later pictures only change its url.
        listPictureRequest = FindImageRequest::initWithDelegate(weak, [weak](FindImageRequest&, const auto& data) {
            if (auto screen = weak.lock()) screen->listPictureRequestFinishedAction(data);
        });
    }
    // Marked Loading before sending, the state another screen's prepareViewBottomImage waits on.
    picture->setDataStatus(Picture::Loading);
    listPictureRequest->setRequestUrl(*picture->url());
    listPictureRequest->sendRequest();
}

void HotelDetailViewController::listPictureRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data) {
    // Any data, even empty, counts as Cached and none counts as Failed; the bytes are not stored
    // here.
    if (hotelPoi->listPicture) hotelPoi->listPicture->setDataStatus(data ? Picture::Cached : Picture::Failed);
    if (hotelDetailView) hotelDetailView->refreshBottomDesImageView();
}
