/*
 * Runs a channel list screen: the subclass's createResultListView supplies the data source and
 * view, the DataListRequest's answers pass through dataListRequestFinishedAction into
 * refreshFindResultView, and failures become a prompt plus an alert whose tag steers
 * alertViewClickedButtonAtIndex. Each answer registers its downloadable pictures in
 * cellRowToPictureDic_ by result index. sendImageRequest then fetches them one at a time, and
 * imageRequestFinishedAction records each outcome and asks for the next. A base place, when
 * present, occupies table row 0, so table rows and result indices differ by one.
 */
#include "channels/screens/lists/find_result_list_controller.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/picture.h"

namespace {

void listLog(const char* code) { Context::current().addRecord(code); }

}  // namespace

FindResultListController::FindResultListController(std::shared_ptr<DataListRequest> request,
                                                   std::shared_ptr<PlaceObject> specifyPlace)
    : dataListRequest_(std::move(request)), specifyPlace_(std::move(specifyPlace)) {
    Context& context = Context::current();
    // A given request fixes the city; otherwise the city name selected in the context is turned
    // into an id by the map engine, and cityId_ stays 0 when either is missing.
    if (dataListRequest_) {
        cityId_ = dataListRequest_->c;
    } else if (!context.selectedCity().empty() && context.mapEngine()) {
        cityId_ = context.mapEngine()->getCityIdFromCityName(context.selectedCity());
    }
}

FindResultListController::~FindResultListController() {
    if (dataListRequest_) dataListRequest_->cancelRequest();
    if (imageRequest_) imageRequest_->cancelRequest();
}

void FindResultListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setRightMapButton();
    setRightButtonItemEnabled(false);
    addBgImageView("findBgImage");
    auto self = selfAs<FindResultListController>();
    std::weak_ptr<FindResultListController> weak = self;
    // dataListRequest_ must exist by now. The callbacks hold only weak pointers, so the requests
    // never keep the screen alive, and an answer arriving after destruction is dropped.
    dataListRequest_->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto screen = weak.lock()) screen->dataListRequestFinishedAction(result);
    });
    // createResultListView must set findResultListView_ and dataSource_: the next line and every
    // answer handler dereference them unchecked.
    createResultListView();
    view()->addSubview(findResultListView_);
    imageRequest_ = FindImageRequest::initWithDelegate(weak, [weak](FindImageRequest&, const auto& data) {
        if (auto screen = weak.lock()) screen->imageRequestFinishedAction(data);
    });
    // A prepared request that already holds its first page is shown at once; otherwise the plain
    // title shows until the count arrives.
    if (dataListRequest_->result()) {
        dataListRequestFinishedAction(dataListRequest_->result());
    } else {
        setTitle(titleString_);
        dataListRequest_->sendNewRequest();
        dataListIsRequesting_ = true;
    }
    listLog("FBK");
}

void FindResultListController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (findResultListView_) findResultListView_->resetViewStateFlag();
}

void FindResultListController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Restarts the picture chain, including after viewWillDisappear cleared the loading flag.
    sendImageRequest();
}

void FindResultListController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The picture in flight is left to finish; the next appearance starts the chain again.
    imgRequestIsLoading_ = false;
}

void FindResultListController::rightButtonItemClicked(kit::Control*) {
    if (!findResultListView_) return;
    // While the filter view is open, the map button acts as the picker's close button.
    if (findResultListView_->filterViewIsHide()) showResultOnMap();
    else findResultListView_->shouldSetHidePickerViewState(true);
}

void FindResultListController::leftButtonItemClicked(kit::Control* sender) {
    if (dataListIsRequesting_) listLog("FBB");
    // Back leaves the screen only when no filter view is open; otherwise it only closes the
    // picker.
    if (!findResultListView_ || findResultListView_->filterViewIsHide()) {
        dataListRequest_->cancelRequest();
        if (imageRequest_) imageRequest_->cancelRequest();
        BaseViewController::leftButtonItemClicked(sender);
    } else {
        listLog("HDB");
        findResultListView_->shouldSetHidePickerViewState(true);
    }
}

void FindResultListController::pushAnimated(const std::shared_ptr<kit::ViewController>& screen) {
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

std::string FindResultListController::currentFlt() {
    if (dataListRequest_ && dataListRequest_->flt) return *dataListRequest_->flt;
    return findResultListView_ ? findResultListView_->getFltStr() : std::string();
}

// ---- answers ----

void FindResultListController::setCurrentBasePlace(const DataListResult& result) {
    basePlace_.reset();
    if (!specifyPlace_) return;
    // A map-center search is based on the center the server returned, and only when both
    // coordinates are positive. A chosen place is used as given, and any other type leaves no base
    // place.
    if (specifyPlace_->poiSearchType == PlaceObject::kMapCenter) {
        if (result.mapCenterLonLat.x > 0 && result.mapCenterLonLat.y > 0)
            basePlace_ = std::make_shared<PlaceObject>(specifyPlace_->name, result.mapCenterLonLat, PlaceObject::kMapCenter);
    } else if (specifyPlace_->poiSearchType == PlaceObject::kChosenPlace) {
        basePlace_ = specifyPlace_;
    }
}

void FindResultListController::refreshFindResultView(const std::shared_ptr<DataListResult>& result) {
    if (!result) return;
    setCurrentBasePlace(*result);
    findResultListView_->setViewWithBasePlace(basePlace_);
    dataSource_->setDataListResult(result);
    findResultListView_->setViewWithDataSource();
    findResultListView_->refreshScrollViewDataSourceDidFinishedLoading();
    // More pages exist while fewer records are held than the server total, so 20 of 57 keeps the
    // paging footer; the 701 path sets the total to 0 to drop it.
    if (static_cast<int64_t>(dataSource_->numResultObtained()) < result->totalNumberOnServer)
        findResultListView_->addFooterViewIfNeededOrSetFooterViewFrameY();
    else
        findResultListView_->removeFooterView();
    setRightButtonItemEnabled(dataSource_->numResultObtained() > 0);
}

void FindResultListController::dataListRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    // A null answer, or one of another type, counts as a network failure.
    auto result = std::dynamic_pointer_cast<DataListResult>(answer);
    findResultListView_->finishLoad();
    dataListIsRequesting_ = false;
    dataSource_->hideLoadingView();
    const bool showsResults = dataSource_->numResultObtained() > 0;

    if (!result) {
        listLog("FBM");
        listLog("FBN");
        // With records already shown, they stay and only a network-error text appears; with none,
        // the error label replaces the loading view.
        if (showsResults) {
            findResultListView_->setNetErrorStatusWithText(Context::current().text("xuNetError"));
        } else {
            findResultListView_->hideLoadingView();
            findResultListView_->showErrorLabel(true, false);
        }
        return;
    }
    if (result->responseCode == 701 && showsResults) {
        // Paging is over. The page's code must not turn the records already shown invalid.
        result->responseCode = 200;
        result->totalNumberOnServer = 0;
        refreshFindResultView(result);
        findResultListView_->reloadTableView();
        listLog("FBM");
        return;
    }
    refreshFindResultView(result);
    char total[64];
    // The title gets the server total appended, e.g. 57 placed inside the format's brackets.
    std::snprintf(total, sizeof total, "（%" PRId64 "个）", result->totalNumberOnServer);
    setTitle(titleString_ + total);

    std::optional<std::string> message;
    int tag = 0;
    // Code 200 with records queues their pictures and ends with no alert. An empty 200 gets tag 1
    // (filterWithoutResult), codes 702 and 703 get tag 2 (returnPrevView), and every other code
    // gets tag 0.
    if (result->responseCode == 200) {
        if (!result->dataListArray.empty()) {
            addImageUrlToArrayWithResultArray(result->dataListArray);
            findResultListView_->hideLoadingView();
            listLog("FBL");
            return;
        }
        message = std::string("找不到你要的结果") + "\n" + "建议更改条件试试";
        tag = 1;
    } else {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode);
        tag = result->responseCode == 702 || result->responseCode == 703 ? 2 : 0;
    }
    listLog("FBM");
    // When the code has no description, neither the prompt nor the alert appears.
    if (message) {
        findResultListView_->showNetFailPromptAndHideTableView(*message);
        AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode,
                                                    std::static_pointer_cast<kit::AlertViewDelegate>(selfAs<FindResultListController>()),
                                                    message, tag);
    }
}

void FindResultListController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    const int tag = alert.tag;
    if (tag == 1) {
        filterWithoutResult();
    } else if (tag == 2) {
        returnPrevView();
    } else if (tag == 0 && dataSource_ && dataSource_->numResultObtained() == 0) {
        const std::string message = alert.message();
        auto is = [&](const char* key) { return message == AuxiliaryFunc::languageText(key); };
        if (is("noDataReceived") || is("reLogIn") || is("logInAtTheSameTime")) {
            std::weak_ptr<FindResultListController> weak = selfAs<FindResultListController>();
            auto resend = [weak] {
                if (auto screen = weak.lock()) screen->sendFilterRequest();
            };
            auto popAndResend = [weak] {
                if (auto screen = weak.lock()) screen->popViewAndsendFilterRequest();
            };
            // The resend callbacks are passed only when the list view reports an empty list;
            // otherwise the session handler gets none.
            if (findResultListView_ && findResultListView_->listIsNull())
                AuxiliaryFunc::handleSessionInvalid(message, buttonIndex, weak, resend, popAndResend, resend);
            else
                AuxiliaryFunc::handleSessionInvalid(message, buttonIndex, weak, nullptr, nullptr, nullptr);
        } else if (is("dataGetError")) {
            if (auto* navigation = navigationController()) navigation->popViewController(true);
        }
    }
    // Every alert is unregistered, whatever its tag.
    AuxiliaryFunc::unregisterAlertView(&alert);
}

// ---- the list view's delegate ----

void FindResultListController::sendFilterRequest() {
    // Asks for the first page again with the request's current filter, swapping the error label
    // for the loading view.
    findResultListView_->showErrorLabel(false, false);
    findResultListView_->showLoadingView();
    dataListRequest_->sendFilterRequest();
}

void FindResultListController::popViewAndsendFilterRequest() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    sendFilterRequest();
}

void FindResultListController::filterOkButtonClicked(const std::string& flt) {
    setRightButtonItemEnabled(false);
    // The pictures of the old list are forgotten by row: none of them is fetched or drawn.
    if (imageRequest_) imageRequest_->cancelRequest();
    imgRequestIsLoading_ = false;
    currentRequestImgCellRow_.reset();
    cellRowToPictureDic_.clear();
    // Reset to 0 so the new first page registers its pictures from index 0.
    lastResultIndex_ = 0;
    dataListRequest_->setFlt(flt);
    sendFilterRequest();
}

void FindResultListController::tableCellClicked(const std::shared_ptr<DataListItem>&) {}

void FindResultListController::refreshButtonClicked() {
    listLog("SCM");
    sendFilterRequest();
}

void FindResultListController::requestMore() { sendRetriveMoreRequest(); }

void FindResultListController::sendRetriveMoreRequest() {
    listLog("FBI");
    dataListRequest_->sendRetriveMoreRequest();
}

// ---- pictures ----

void FindResultListController::addImageUrlToArrayWithResultArray(const std::vector<std::shared_ptr<DataListItem>>& items) {
    // dataListArray holds every record obtained so far, so only indices from lastResultIndex_ on
    // are new: a first page of 20 registers 0–19, and a later answer of 40 registers 20–39. Only
    // pictures with an address are kept.
    for (size_t n = static_cast<size_t>(std::max(0, lastResultIndex_)); n < items.size(); ++n) {
        auto picture = getImageUrlWithObject(items[n]);
        if (picture && picture->url()) cellRowToPictureDic_[static_cast<int>(n)] = picture;
    }
    lastResultIndex_ = static_cast<int>(items.size());
    sendImageRequest();
}

bool FindResultListController::needsFetch(int index) const {
    auto found = cellRowToPictureDic_.find(index);
    // Missing or null entries need nothing. Loading counts as pending, so a picture still marked
    // Loading can be picked again.
    if (found == cellRowToPictureDic_.end() || !found->second) return false;
    const int status = found->second->dataStatus();
    return status != Picture::Cached && status != Picture::Failed;
}

std::optional<int> FindResultListController::getCurrentNeedRequestCellIndex() {
    if (findResultListView_) {
        // Visible table rows become result indices, skipping the base-place row 0; with a base
        // place, rows 1–5 map to indices 0–4.
        const int offset = basePlace_ ? 1 : 0;
        for (int row : findResultListView_->getVisibleRows()) {
            if (basePlace_ && row == 0) continue;
            if (needsFetch(row - offset)) return row - offset;
        }
    }
    // Otherwise the lowest pending index is chosen, since the map iterates in ascending order;
    // entries at or past lastResultIndex_ are never reached.
    for (const auto& [index, picture] : cellRowToPictureDic_) {
        if (index >= lastResultIndex_) break;
        if (needsFetch(index)) return index;
    }
    return std::nullopt;
}

size_t FindResultListController::pendingPictureCount() const {
    size_t count = 0;
    for (const auto& [index, picture] : cellRowToPictureDic_)
        if (needsFetch(index)) ++count;
    return count;
}

void FindResultListController::sendImageRequest() {
    // imgRequestIsLoading_ keeps at most one picture request in flight.
    if (!imageRequest_ || imgRequestIsLoading_) return;
    auto index = getCurrentNeedRequestCellIndex();
    if (!index) return;
    const auto& picture = cellRowToPictureDic_.at(*index);
    imgRequestIsLoading_ = true;
    // The picture is marked Loading before sending, and its index is kept so the answer can be
    // matched to it.
    picture->setDataStatus(Picture::Loading);
    imageRequest_->setRequestUrl(picture->url().value_or(""));
    currentRequestImgCellRow_ = index;
    imageRequest_->sendRequest();
}

void FindResultListController::imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data) {
    imgRequestIsLoading_ = false;
    if (currentRequestImgCellRow_) {
        auto found = cellRowToPictureDic_.find(*currentRequestImgCellRow_);
        // If a filter cleared the map meanwhile, the answer is ignored.
        if (found != cellRowToPictureDic_.end()) {
            if (data) {
                // The table row is the result index shifted by one when a base place takes row 0.
                findResultListView_->reloadCellWithRow(*currentRequestImgCellRow_ + (basePlace_ ? 1 : 0));
                found->second->setDataStatus(Picture::Cached);
            } else {
                // A failed picture is skipped from now on, so one bad address cannot hold up the
                // rest.
                found->second->setDataStatus(Picture::Failed);
            }
        }
    }
    // The chain continues after every answer, success or not.
    sendImageRequest();
}
