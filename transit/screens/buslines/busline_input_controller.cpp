/*
 * Runs the bus-line search screen, where a search starts from the typed or picked word, or from
 * the device position for lines and stops nearby. initWithCityId must build the controller through
 * make_shared, because retargetRequest needs shared_from_this to point the owned BusLineRequest
 * back at it. Each search disables the text field, lays the loading cover over the view and sends
 * the request. busLineRequestFinish then re-enables the field and, unless back was pressed, either
 * alerts or pushes BuslineResultController on the same request. hasPushController_ blocks back
 * while that push is under way, and cancelPushController_ mutes any answer that arrives after
 * back.
 */
#include "transit/screens/buslines/busline_input_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/base/utf16.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/stores/history_word_array.h"
#include "transit/requests/bus_line_request.h"
#include "transit/screens/buslines/busline_result_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

namespace {

// The one loading view kept by Context; every caller checks it, since it may be null.
std::shared_ptr<LoadingAnimationView> sharedLoading() { return Context::current().loadingAnimationView(); }

}  // namespace

// retargetRequest calls shared_from_this, so it can run only after make_shared has finished, never
// inside the constructor.
std::shared_ptr<BuslineInputController> BuslineInputController::initWithCityId(int cityId, int buslineSearchType,
                                                                               unsigned busLineResultControllertype) {
    auto controller = std::make_shared<BuslineInputController>(Token{}, cityId, buslineSearchType,
                                                               busLineResultControllertype);
    controller->retargetRequest();
    // The input view fills the screen except for a 45-point strip, and it reports back to this
    // controller through its delegate.
    controller->buslineInputView_ = BuslineInputView::initWithFrame(
        kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45),
        std::static_pointer_cast<BuslineInputViewDelegate>(controller), cityId);
    return controller;
}

// For result-list type kCommonList the search type is forced to 0: type 1 with search type 3 keeps
// 3, while type 0 with 3 stores 0.
BuslineInputController::BuslineInputController(Token, int cityId, int buslineSearchType,
                                               unsigned busLineResultControllertype)
    : cityId_(cityId),
      buslineSearchType_(busLineResultControllertype != kCommonList ? buslineSearchType : 0),
      busLineResultControllertype_(busLineResultControllertype),
      busLineRequest_(std::make_shared<BusLineRequest>()),
      coverView_(std::make_shared<kit::View>(kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight()))) {}

// Cancelling here stops the request from calling back into a destroyed screen.
BuslineInputController::~BuslineInputController() {
    // A search still running must not answer into a screen that is gone.
    if (busLineRequest_) busLineRequest_->cancelRequest();
}

std::shared_ptr<BuslineInputController> BuslineInputController::self() {
    return std::static_pointer_cast<BuslineInputController>(shared_from_this());
}

// The callback holds only a weak pointer, so the request never keeps the screen alive, and an
// answer for a freed screen is dropped. Every search calls this again before it sends.
void BuslineInputController::retargetRequest() {
    std::weak_ptr<BuslineInputController> weak = self();
    busLineRequest_->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto screen = weak.lock()) screen->busLineRequestFinish(result);
    });
}

// ---- screen ----

void BuslineInputController::viewDidLoad() {
    TextFieldInputController::viewDidLoad();
    addBuslineInputView();
    // Without a skin the cover keeps its default background.
    if (auto* skin = Context::current().skin().get()) coverView_->backgroundColor = skin->bgColor();
}

void BuslineInputController::addBuslineInputView() {
    // The input view reads typed text from this field, so it must be handed the field the
    // controller currently owns.
    buslineInputView_->setTextField(textField_);
    view()->addSubview(buslineInputView_);
}

void BuslineInputController::viewWillAppear(bool animated) {
    TextFieldInputController::viewWillAppear(animated);
    // Coming back from the result list clears the flag, so the back button works again.
    hasPushController_ = false;
}

void BuslineInputController::viewDidAppear(bool animated) {
    Context::current().addRecord("TS");
    TextFieldInputController::viewDidAppear(animated);
    // The keyboard comes up once, when the screen is first shown (a field takes the keyboard
    // only once it is in the window).
    if (!focused_) {
        focused_ = true;
        textField_->becomeFirstResponder();
    }
}

void BuslineInputController::viewWillDisappear(bool animated) {
    Context::current().addRecord("TSG");
    TextFieldInputController::viewWillDisappear(animated);
}

void BuslineInputController::leftButtonItemClicked(kit::Control*) {
    // While the result list is being pushed, back is ignored.
    if (hasPushController_) return;
    Context::current().addRecord("EAE");
    busLineRequest_->cancelRequest();
    // Once set, this flag stays set in the code shown, so a late answer only re-enables the field
    // and does nothing else.
    cancelPushController_ = true;
    if (auto loading = sharedLoading()) loading->hideLoadingView();
    if (auto* navigation = navigationController()) navigation->popViewController(false);
}

std::optional<std::string> BuslineInputController::getPlaceholder() {
    // The two fixed placeholders apply only to a non-common list whose search type is stops or
    // lines by name; every other case uses the localized default.
    if (busLineResultControllertype_ != kCommonList && buslineSearchType_ == BusLineRequest::kStopsByName)
        return "输入站点名";
    if (busLineResultControllertype_ != kCommonList && buslineSearchType_ == BusLineRequest::kLinesByName)
        return "输入线路名";
    return Context::current().text("busLineSearch");
}

std::string BuslineInputController::getRightButtonTitle() { return Context::current().text("cancel"); }

// ---- typing ----

void BuslineInputController::textFieldDidChange(kit::TextField& field) {
    // The history or suggestion list is rebuilt on each keystroke.
    buslineInputView_->setBuslineTableDataSourceWithText(field.text());
}

std::optional<bool> BuslineInputController::shouldBeginEditing(kit::TextField& field) {
    Context::current().addRecord("TSA");
    buslineInputView_->setBuslineTableDataSourceWithText(field.text());
    // Editing may begin only while the field is enabled, and searches disable it until the answer
    // comes.
    return field.enabled();
}

std::optional<bool> BuslineInputController::shouldReturn(kit::TextField&) {
    // A nearby search overwrites bty, so the screen's own search type is set again before each
    // typed search.
    busLineRequest_->bty = buslineSearchType_;
    busLineSearch();
    return true;
}

void BuslineInputController::selectBuslineTableIndexPath(kit::IndexPath, const std::string& text) {
    // The picked word replaces the field text and is searched at once, the same as pressing
    // return.
    textField_->setText(text);
    busLineRequest_->bty = buslineSearchType_;
    busLineSearch();
}

void BuslineInputController::endEditing() {
    if (textField_) textField_->resignFirstResponder();
}

void BuslineInputController::alert(const std::string& message) {
    const std::string ok = Context::current().text("ok");
    // The alert has an empty title and one ok button.
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, &ok));
}

void BuslineInputController::showSearching() {
    if (auto loading = sharedLoading()) {
        loading->showLoadingView();
        // The spinner sits on the cover, and the cover is laid over the whole view.
        if (loading->aiv()) coverView_->addSubview(loading->aiv());
    }
    view()->addSubview(coverView_);
}

// ---- searching ----

void BuslineInputController::busLineSearch() {
    // Spaces and tabs are trimmed, so a key of "  \t" is empty and only raises the alert.
    const std::string key = kit::trimSpacesAndTabs(textField_->text());
    if (key.empty()) {
        alert(Context::current().text("searchKeyNull"));
        return;
    }
    endEditing();
    showSearching();
    // The trimmed key goes into the bus-line history before the request is sent.
    if (const auto& history = Context::current().historyWord()) history->addHistoryWordWithType(HistoryWordArray::kBusLine, key);
    buslineInputView_->setBuslineTableDataSourceWithText(key);
    retargetRequest();
    Context& c = Context::current();
    // The city comes from the map engine when there is one; otherwise the city given at creation
    // is used.
    busLineRequest_->c = c.mapEngine() ? c.mapEngine()->getCurrentCityId() : cityId_;
    busLineRequest_->k = key;
    busLineRequest_->sendNewBusLineRequest();
    // The field is rebuilt with its text kept, then disabled until busLineRequestFinish runs.
    p_addTextFieldAgain();
    textField_->setEnabled(false);
}

void BuslineInputController::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    // Tag 0 searches lines nearby and tag 1 stops nearby; any other tag does nothing.
    switch (view.tag) {
        case 0: fuJinXianLuButtonClicked(); break;
        case 1: fuJinZhanDianButtonClicked(); break;
        default: break;
    }
}

void BuslineInputController::fuJinXianLuButtonClicked() {
    Context::current().addRecord("TSH");
    localBuslineSearch(BusLineRequest::kLinesNear);
}

void BuslineInputController::fuJinZhanDianButtonClicked() {
    Context::current().addRecord("TSI");
    localBuslineSearch(BusLineRequest::kStopsNear);
}

void BuslineInputController::localBuslineSearch(int bty) {
    Context& c = Context::current();
    const MapPoint here = c.locationManager() ? c.locationManager()->location() : MapPoint{0, 0};
    // A position counts only if both coordinates are positive, so the {0, 0} used when there is no
    // location manager raises the retry alert.
    if (!(here.x > 0 && here.y > 0)) {
        alert(Context::current().text("locationFailAndRetry"));
        return;
    }
    endEditing();
    showSearching();
    retargetRequest();
    busLineRequest_->bty = bty;
    busLineRequest_->x = here.x;
    busLineRequest_->y = here.y;
    // The key is cleared, so earlier typed text is not sent with a nearby search.
    busLineRequest_->k.reset();
    // The city is looked up from the device position, not the map's current city.
    busLineRequest_->c = c.mapEngine() ? c.mapEngine()->getCityIdFromLonLat(here) : cityId_;
    busLineRequest_->sendNewBusLineRequest();
    p_addTextFieldAgain();
    textField_->setEnabled(false);
}

// addTextField replaces textField_, so the text is copied first, restored afterwards, and the
// input view is pointed at the new field.
void BuslineInputController::p_addTextFieldAgain() {
    const std::string text = textField_ ? textField_->text() : std::string();
    addTextField();
    textField_->setText(text);
    buslineInputView_->setTextField(textField_);
}

void BuslineInputController::busLineRequestFinish(const std::shared_ptr<RequestResult>& answer) {
    // The field is re-enabled before any early return, including the cancelled case.
    textField_->setEnabled(true);
    if (cancelPushController_) return;
    coverView_->removeFromSuperview();
    if (auto loading = sharedLoading()) loading->hideLoadingView();
    // An answer that is not a BusLineResult, null included, is reported as a network error.
    auto result = std::dynamic_pointer_cast<BusLineResult>(answer);
    if (!result) {
        alert(Context::current().text("netError"));
        return;
    }
    switch (result->type) {
        case BusLineResult::kNothing: alert(Context::current().text("sorryCannotFindTrafficInfo")); return;
        case BusLineResult::kUnsupported: alert(Context::current().text("buslineUnsupported")); return;
        case BusLineResult::kLines:
        case BusLineResult::kStops: {
            // Set before the push, so back is ignored until viewWillAppear clears it.
            hasPushController_ = true;
            // The result list receives the same request object, with its type, key, city and
            // coordinates.
            auto list = BuslineResultController::initWithBusLineRequest(busLineRequest_);
            list->setType(busLineResultControllertype_);
            if (auto* navigation = navigationController()) navigation->pushViewController(list, true);
            return;
        }
        // Any other result type raises an alert with an empty message.
        default: alert(""); return;
    }
}
