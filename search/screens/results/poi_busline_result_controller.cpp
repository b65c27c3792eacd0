#include "search/screens/results/poi_busline_result_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "search/records/poi_list_result.h"
#include "search/screens/results/poi_search_result_view.h"
#include "context/context.h"

namespace {

std::shared_ptr<LoadingAnimationView> sharedLoading() {
    return Context::current().loadingAnimationView();
}

std::shared_ptr<BusLineResult> busLinesOf(const std::shared_ptr<RequestResult>& answer) {
    auto result = std::dynamic_pointer_cast<PoiSearchResult>(answer);
    return result ? result->busLineResult : nullptr;
}

}  // namespace

PoiBuslineResultController::PoiBuslineResultController(std::shared_ptr<PoiListRequest> request,
                                                       std::shared_ptr<PlaceObject> place)
    : poiListRequest(std::move(request)), specifyPlace(std::move(place)) {
    // The screen that sent the search hears no more of it.
    if (poiListRequest) poiListRequest->setDelegate({}, {});
    dataSource = std::make_shared<PoiBuslineResultViewDataSource>(poiListRequest ? poiListRequest->k : std::nullopt,
                                                                  getBuslineResult());
}

std::shared_ptr<PoiBuslineResultController> PoiBuslineResultController::initWithPoiListRequest(
    std::shared_ptr<PoiListRequest> request, std::shared_ptr<PlaceObject> specifyPlace) {
    auto controller = std::make_shared<PoiBuslineResultController>(std::move(request), std::move(specifyPlace));
    controller->wire();
    return controller;
}

PoiBuslineResultController::~PoiBuslineResultController() {
    if (merchantSearchRequest) merchantSearchRequest->cancelRequest();
}

void PoiBuslineResultController::wire() {
    if (wired_) return;
    BuslineResultController::wire();
    if (!poiListRequest) return;
    std::weak_ptr<PoiBuslineResultController> weak = std::static_pointer_cast<PoiBuslineResultController>(self());
    poiListRequest->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto list = weak.lock()) list->poiSearchRequestFinishedRequestAction(result);
    });
}

void PoiBuslineResultController::viewDidLoad() {
    BuslineResultController::viewDidLoad();
    setTitle(kTitle);
}

std::optional<std::string> PoiBuslineResultController::getTitleTextWithResultType(int) { return kTitle; }

void PoiBuslineResultController::leftButtonItemClicked(kit::Control* sender) {
    if (poiListRequest) poiListRequest->cancelRequest();
    BuslineResultController::leftButtonItemClicked(sender);
}

std::shared_ptr<BusLineResult> PoiBuslineResultController::getBuslineResult() {
    return poiListRequest ? busLinesOf(poiListRequest->result()) : nullptr;
}

std::optional<std::string> PoiBuslineResultController::getSearchKey() {
    return poiListRequest ? poiListRequest->k : std::nullopt;
}

void PoiBuslineResultController::sendRetriveMoreBusLineRequest() {
    if (poiListRequest) poiListRequest->sendRetriveMoreRequest();
}

void PoiBuslineResultController::poiSearchRequestFinishedRequestAction(const std::shared_ptr<RequestResult>& result) {
    fillViewWithBuslineResult(busLinesOf(result));
}

void PoiBuslineResultController::otherActionWithIndex(int index) {
    if (!dataSource || index != static_cast<int>(dataSource->resultObtainedCount()) || !poiListRequest) return;
    Context::current().addRecord("SCR");
    auto weakSelf = std::static_pointer_cast<PoiBuslineResultController>(self());
    if (auto loading = sharedLoading()) {
        loading->setDelegate(std::static_pointer_cast<LoadingAnimationViewDelegate>(weakSelf));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
    if (!merchantSearchRequest) {
        std::weak_ptr<PoiBuslineResultController> weak = weakSelf;
        merchantSearchRequest = std::make_shared<PoiListRequest>(weak, [weak](const std::shared_ptr<RequestResult>& r) {
            if (auto list = weak.lock()) list->merchantSearchRequestFinishedRequestAction(r);
        });
        merchantSearchRequest->x = poiListRequest->x;
        merchantSearchRequest->y = poiListRequest->y;
        merchantSearchRequest->k = poiListRequest->k;
        merchantSearchRequest->c = poiListRequest->c;
        merchantSearchRequest->cx = poiListRequest->cx;
        merchantSearchRequest->cy = poiListRequest->cy;
        merchantSearchRequest->info = poiListRequest->info;
        poiListRequest->appendExt("mix");
    }
    merchantSearchRequest->sendRequest();
}

void PoiBuslineResultController::modalBlackBackGroundViewClosed() {
    if (merchantSearchRequest) merchantSearchRequest->cancelRequest();
}

void PoiBuslineResultController::merchantSearchRequestFinishedRequestAction(const std::shared_ptr<RequestResult>& answer) {
    if (auto loading = sharedLoading()) loading->hideLoadingView();
    auto result = std::dynamic_pointer_cast<PoiSearchResult>(answer);
    if (!result) {
        showAlert(Context::current().text("netError"));
        return;
    }
    if (result->responseCode == 200) {
        AuxiliaryFunc::replaceCurrentControllerWithController(
            PoiSearchResultView::initWithPoiSearchRequest(merchantSearchRequest, specifyPlace));
        return;
    }
    AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode,
                                                std::static_pointer_cast<kit::AlertViewDelegate>(self()),
                                                AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
}
