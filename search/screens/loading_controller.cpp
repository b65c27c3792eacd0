/*
 * Shows a waiting screen for one place, then swaps itself for that place's detail screen.
 * viewDidAppear pushes at once when the place is already marked newest. Otherwise sendPoiRequest
 * fetches the place, and poiRequestFinished either stores the fetched place and pushes, shows an
 * alert whose button handler may pop or resend, or falls back to the place it already holds.
 * pushPoiDetailViewController picks the detail screen by subtype and replaces this screen on the
 * navigation stack.
 */
#include "search/screens/loading_controller.h"

#include "account/screens/publish_ruza_radu_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "protocol/data_operate_request.h"
#include "search/records/record_op_results.h"
#include "search/screens/common_poi_detail_controller.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

LoadingAnimationView* loadingAnimation() {
    return Context::current().loadingAnimationView().get();
}

}  // namespace

LoadingController::LoadingController(std::shared_ptr<Poi> poi, bool shouldReplace, bool showRecommandPoi)
    : LoadingController(std::move(poi), shouldReplace, kit::Date::now(), kit::Date(), showRecommandPoi) {
    // The delegated constructor leaves check-out empty, so it is set here to check-in plus 86400
    // seconds: the default stay runs from now to the same time the next day.
    checkOutDate = checkInDate->addingSeconds(kOneDaySeconds);
}

LoadingController::LoadingController(std::shared_ptr<Poi> poi, bool shouldReplace, kit::Date checkIn,
                                     kit::Date checkOut, bool showRecommandPoi)
    : poi(std::move(poi)), shouldReplace(shouldReplace), showRecommandPoi(showRecommandPoi), checkInDate(checkIn),
      checkOutDate(checkOut) {}

LoadingController::~LoadingController() {
    if (poiRequest) poiRequest->cancelRequest();
}

void LoadingController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("详情信息");
    setRightMapButton();
    setRightButtonItemEnabled(false);
    if (LoadingAnimationView* loading = loadingAnimation()) {
        loading->showLoadingView();
        // The activity indicator is added to this view only when the shared animation has one.
        if (loading->aiv()) view()->addSubview(loading->aiv());
    }
}

void LoadingController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // isNewwest is set by an earlier successful fetch in poiRequestFinished, so such a place skips
    // the network.
    if (poi && poi->isNewwest)
        pushPoiDetailViewController();
    else
        sendPoiRequest();
}

void LoadingController::sendPoiRequest() {
    // Any earlier request is cancelled before it is replaced.
    if (poiRequest) poiRequest->cancelRequest();
    auto self = std::static_pointer_cast<LoadingController>(shared_from_this());
    poiRequest = std::make_shared<RetrieveDataOperateRequest>(self, requestAction(self, &LoadingController::poiRequestFinished));
    poiRequest->setNf(kPlaceFieldKeys);
    // Without a place the request is still sent, with no data id and no city.
    poiRequest->setDataId(poi ? poi->uuid : std::nullopt);
    poiRequest->setDty(1);
    if (poi) poiRequest->setC(poi->cityId);
    poiRequest->sendSingleRequest();
}

void LoadingController::poiRequestFinished(const std::shared_ptr<RequestResult>& answer) {
    auto result = std::dynamic_pointer_cast<PoiResult>(answer);
    // A success without a place of a known subtype is no success: the stored place, or the
    // "dataGetError" alert that closes the screen.
    bool success = result && (result->responseCode == 200 || result->responseCode == 201) && result->result &&
                   (result->result->subtype == 0 || result->result->subtype == 1);
    if (success) {
        poi = result->result;
        poi->setIsNewwest(true);
        pushPoiDetailViewController();
    } else if (answer && !shouldReplace) {
        // Code 0 stands for an answer that is not a PoiResult.
        int code = result ? result->responseCode : 0;
        bool answeredOk = result && (code == 200 || code == 201);
        std::optional<std::string> message =
            answeredOk ? std::nullopt : AuxiliaryFunc::getResponseDesWithResponseCode(code);
        // Codes without a text of their own (822, 825, a broken success) still close the screen.
        if (!message) message = AuxiliaryFunc::languageText("dataGetError");
        auto self = std::static_pointer_cast<LoadingController>(shared_from_this());
        AuxiliaryFunc::popAlertViewWithResponseCode(code, self, message);
    } else if (poi && shouldReplace) {
        pushPoiDetailViewController();
    } else if (!answer) {
        showNetErrorAlert();
    }
    hideLoading();
}

void LoadingController::showNetErrorAlert() {
    std::string ok = AuxiliaryFunc::languageText("ok");
    auto self = std::static_pointer_cast<LoadingController>(shared_from_this());
    AuxiliaryFunc::showAndRegisterAlertView(
        kit::AlertView::create("", AuxiliaryFunc::languageText("netError"), self, &ok));
}

void LoadingController::hideLoading() {
    if (LoadingAnimationView* loading = loadingAnimation()) loading->hideLoadingView();
}

void LoadingController::pushPoiDetailViewController() {
    if (!poi) return;
    // The flag travels on the place, so the detail screen can read it from there.
    poi->showRecommandPoi = showRecommandPoi;
    std::shared_ptr<PoiDetailBaseController> detail;
    if (poi->subtype == 0) {
        detail = std::make_shared<CommonPoiDetailController>(poi, shouldReplace, true);
    } else if (poi->subtype == 1) {
        // The hotel detail lives above the search screens: the app makes it.
        const ScreenOpeners* openers = Context::current().screenOpeners().get();
        if (openers && openers->makeHotelDetail)
            detail = std::dynamic_pointer_cast<PoiDetailBaseController>(
                openers->makeHotelDetail(poi, shouldReplace, true, *checkInDate, *checkOutDate));
    }
    // With an unknown subtype or no registered hotel maker, this loading screen stays in place
    // with the animation hidden.
    if (!detail) {
        hideLoading();
        return;
    }
    detail->updateRuzaRaduDelegate = updateRuzaRaduDelegate;
    detail->hidesBottomBarWhenPushed = true;
    // The app's main navigation controller is preferred, with this screen's own as the fallback.
    auto navigation = AuxiliaryFunc::mainNavigationController();
    if (!navigation) navigation = navigationController() ? std::static_pointer_cast<kit::NavigationController>(
                                                               navigationController()->shared_from_this())
                                                         : nullptr;
    if (navigation) {
        // Keeps this screen alive through its own removal.
        auto keep = shared_from_this();
        // Popping and then pushing without animation gives the detail screen this screen's slot,
        // so back returns to the list rather than to the loading screen.
        navigation->popViewController(false);
        navigation->pushViewController(detail, false);
    }
    hideLoading();
}

void LoadingController::popViewAndSendNewRequest() {
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->popViewController(true);
    // The resend runs whether or not a main navigation controller was found.
    sendNewRequest();
}

void LoadingController::leftButtonItemClicked(kit::Control* sender) {
    // The fetch is cancelled before the default back action runs.
    if (poiRequest) poiRequest->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void LoadingController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    std::string message = alert.message();
    auto text = [](const char* key) { return AuxiliaryFunc::languageText(key); };
    // Session alerts hand resending to handleSessionInvalid through weak captures, so a closed
    // screen is neither kept alive nor resent; the middle action also pops before resending.
    if (message == text("reLogIn") || message == text("logInAtTheSameTime")) {
        std::weak_ptr<LoadingController> weak = std::static_pointer_cast<LoadingController>(shared_from_this());
        auto resend = [weak] {
            if (auto s = weak.lock()) s->sendNewRequest();
        };
        AuxiliaryFunc::handleSessionInvalid(message, index, weak, resend,
                                            [weak] {
                                                if (auto s = weak.lock()) s->popViewAndSendNewRequest();
                                            },
                                            resend);
    } else if (message == text("dataGetError") || message == text("poiInvalidate")) {
        // Either alert means the place cannot be shown, so this screen is closed.
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    }
    // Every clicked alert is unregistered, whichever branch ran.
    AuxiliaryFunc::unregisterAlertView(&alert);
}
