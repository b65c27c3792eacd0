#include "channels/screens/lists/find_result_list_controller.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/picture.h"

FindResultListController::FindResultListController(std::shared_ptr<DataListRequest> request,
                                                   std::shared_ptr<PlaceObject> specifyPlace)
    : dataListRequest_(std::move(request)), specifyPlace_(std::move(specifyPlace)) {
    Context& context = Context::current();
    if (dataListRequest_) {
        cityId_ = dataListRequest_->c;
    } else if (!context.selectedCity().empty() && context.mapEngine()) {
        cityId_ = context.mapEngine()->getCityIdFromCityName(context.selectedCity());
    }
}

FindResultListController::~FindResultListController() {
    if (dataListRequest_) dataListRequest_->cancelRequest();
    cancelImageRequest();
}

void FindResultListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setRightMapButton();
    setRightButtonItemEnabled(false);
    addBgImageView("findBgImage");
    auto self = selfAs<FindResultListController>();
    std::weak_ptr<FindResultListController> weak = self;
    dataListRequest_->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto screen = weak.lock()) screen->dataListRequestFinishedAction(result);
    });
    createResultListView();
    view()->addSubview(findResultListView_);
    imageRequest_ = FindImageRequest::initWithDelegate(weak, [weak](FindImageRequest&, const auto& data) {
        if (auto screen = weak.lock()) screen->imageRequestFinished(data);
    });
    if (dataListRequest_->result()) {
        dataListRequestFinishedAction(dataListRequest_->result());
    } else {
        setTitle(titleString_);
        findResultListView_->showLoadingView();
        dataListRequest_->sendNewRequest();
    }
    Context::current().addRecord("FBK");
}

void FindResultListController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (findResultListView_) findResultListView_->resetViewStateFlag();
}

void FindResultListController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    sendImageRequest();
}

void FindResultListController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The picture in flight goes back to the front of the queue for the next appearance.
    if (imageRequest_ && imageRequest_->isLoading() && loadingPicture_) {
        imageRequest_->cancelRequest();
        loadingPicture_->second->setDataStatus(Picture::Waiting);
        pictureQueue_.push_front(*loadingPicture_);
        loadingPicture_.reset();
    }
}

void FindResultListController::rightButtonItemClicked(kit::Control*) {
    if (!findResultListView_) return;
    if (findResultListView_->filterViewIsHide()) showResultOnMap();
    else findResultListView_->shouldSetHidePickerViewState(true);
}

void FindResultListController::pushAnimated(const std::shared_ptr<kit::ViewController>& screen) {
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

std::string FindResultListController::currentFlt() {
    if (dataListRequest_ && dataListRequest_->flt) return *dataListRequest_->flt;
    return findResultListView_ ? findResultListView_->getFltStr() : std::string();
}

// ---- answers ----

void FindResultListController::setBasePlaceWithResult(const DataListResult& result) {
    basePlace_.reset();
    if (!specifyPlace_) return;
    if (specifyPlace_->poiSearchType == PlaceObject::kMapCenter) {
        if (result.mapCenterLonLat.x > 0 && result.mapCenterLonLat.y > 0)
            basePlace_ = std::make_shared<PlaceObject>(specifyPlace_->name, result.mapCenterLonLat, PlaceObject::kMapCenter);
    } else if (specifyPlace_->poiSearchType == PlaceObject::kChosenPlace) {
        basePlace_ = specifyPlace_;
    }
}

void FindResultListController::dataListRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    auto result = std::dynamic_pointer_cast<DataListResult>(answer);
    const bool hadRows = dataSource_->numResultObtained() > 0;
    findResultListView_->finishLoad();
    if (result) {
        setBasePlaceWithResult(*result);
        findResultListView_->setViewWithBasePlace(basePlace_);
    }
    if (result) dataSource_->setDataListResult(result);
    findResultListView_->setViewWithDataSource();
    const bool valid = dataSource_->isValidateResult();
    if (valid) {
        setTitle(titleString_);
        if (dataSource_->totalNumberOnServer() > dataSource_->numResultObtained())
            findResultListView_->addFooterViewIfNeededOrSetFooterViewFrameY();
        else
            findResultListView_->removeFooterView();
        queuePicturesFrom(picturesQueuedUpTo_);
        if (isViewLoaded() && view()->window()) sendImageRequest();
    } else {
        const int code = result ? result->responseCode : 0;
        if (!result || code == 0) {
            if (hadRows) findResultListView_->setNetErrorStatusWithText(Context::current().text("xuNetError"));
            else findResultListView_->showErrorLabel(true, false);
        } else if (code == 200) {
            findResultListView_->showErrorLabel(true, true);
        } else {
            findResultListView_->hideLoadingView();
            AuxiliaryFunc::popAlertViewWithResponseCode(code, {}, AuxiliaryFunc::getResponseDesWithResponseCode(code));
        }
    }
    setRightButtonItemEnabled(valid || dataSource_->numResultObtained() > 0);
}

// ---- the list view's delegate ----

void FindResultListController::sendFilterRequest() {
    setRightButtonItemEnabled(false);
    cancelImageRequest();
    pictureQueue_.clear();
    picturesQueuedUpTo_ = 0;
    dataListRequest_->sendFilterRequest();
}

void FindResultListController::filterOkButtonClicked(const std::string& flt) {
    dataListRequest_->setFlt(flt);
    sendFilterRequest();
}

void FindResultListController::tableCellClicked(const std::shared_ptr<DataListItem>&) {}

void FindResultListController::refreshButtonClicked() {
    Context::current().addRecord("SCM");
    findResultListView_->hideErrorLabelAndShowTableView();
    findResultListView_->showLoadingView();
    sendFilterRequest();
}

void FindResultListController::requestMore() { sendRetriveMoreRequest(); }

void FindResultListController::sendRetriveMoreRequest() {
    Context::current().addRecord("FBI");
    dataListRequest_->sendRetriveMoreRequest();
}

// ---- pictures ----

void FindResultListController::queuePicturesFrom(size_t firstNewItem) {
    const auto& result = dataSource_->dataListResult;
    if (!result) return;
    const auto& items = result->dataListArray;
    const int rowOffset = basePlace_ ? 1 : 0;
    for (size_t n = firstNewItem; n < items.size(); ++n) {
        auto picture = getImageUrlWithObject(items[n]);
        if (!picture || picture->dataStatus() != Picture::NotRequested) continue;
        picture->setDataStatus(Picture::Waiting);
        pictureQueue_.emplace_back(static_cast<int>(n) + rowOffset, picture);
    }
    picturesQueuedUpTo_ = items.size();
}

void FindResultListController::sendImageRequest() {
    if (!imageRequest_ || imageRequest_->isLoading() || pictureQueue_.empty()) return;
    // Rows on screen first.
    auto visible = findResultListView_->getVisibleRows();
    auto next = std::find_if(pictureQueue_.begin(), pictureQueue_.end(), [&](const auto& entry) {
        return std::find(visible.begin(), visible.end(), entry.first) != visible.end();
    });
    if (next == pictureQueue_.end()) next = pictureQueue_.begin();
    loadingPicture_ = *next;
    pictureQueue_.erase(next);
    loadingPicture_->second->setDataStatus(Picture::Loading);
    imageRequest_->setRequestUrl(loadingPicture_->second->url().value_or(""));
    imageRequest_->sendRequest();
}

void FindResultListController::imageRequestFinished(const std::optional<std::vector<uint8_t>>& data) {
    if (!loadingPicture_) return;
    auto [row, picture] = *loadingPicture_;
    loadingPicture_.reset();
    picture->setDataStatus(data ? Picture::Cached : Picture::Failed);
    if (data) findResultListView_->reloadCellWithRow(row);
    sendImageRequest();
}

void FindResultListController::cancelImageRequest() {
    if (imageRequest_) imageRequest_->cancelRequest();
    if (loadingPicture_) {
        loadingPicture_->second->setDataStatus(Picture::NotRequested);
        loadingPicture_.reset();
    }
    for (auto& entry : pictureQueue_) entry.second->setDataStatus(Picture::NotRequested);
}
