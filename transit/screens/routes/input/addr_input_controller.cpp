/*
 * Runs the address input screen. It places an AddrInputView under the inherited text field and
 * forwards field events to it, so the list follows the typed text. It turns the view's three
 * shortcut buttons into a current-position hook, a pushed bookmark picker and a pushed map-point
 * picker. The row-choice and picker callbacks do nothing at this level. viewDidLoad calls
 * shared_from_this, so the controller must already be owned by a shared_ptr when the view loads.
 */
#include "transit/screens/routes/input/addr_input_controller.h"

#include "context/location_manager.h"
#include "engine/map_engine.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/text_field.h"
#include "context/context.h"

AddrInputController::AddrInputController(int cityId, std::string searchText)
    : cityId(static_cast<unsigned>(cityId)), searchText(std::move(searchText)) {
    // The view is made with its delegate in viewDidLoad, once the controller is shared.
}

void AddrInputController::viewDidLoad() {
    TextFieldInputController::viewDidLoad();
    // The view is 45 points shorter than the screen. It holds this controller only as a weak
    // delegate, so it never keeps the controller alive.
    addrInputView = AddrInputView::initWithFrame(
        kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45), static_cast<int>(cityId),
        std::dynamic_pointer_cast<AddrInputViewDelegate>(shared_from_this()));
    // If the incoming text is one of the localized position labels, the field starts empty. The
    // list then shows history instead of suggestions for the label itself.
    const bool placeholderName = searchText == Context::current().text("myPosition") || searchText == Context::current().text("thePoint");
    if (textField_) {
        textField_->setText(placeholderName ? std::string() : searchText);
        // Only a field on screen can take the keyboard; viewDidAppear asks again.
        if (textField_->window()) textField_->becomeFirstResponder();
    }
    // This runs after the field has its text, so the view can read that text as soon as it
    // reloads.
    addAddrInputView();
}

void AddrInputController::addAddrInputView() {
    // The view reads this field when it reloads, and writes into it when a fill-in button is
    // tapped.
    addrInputView->textField = textField_;
    view()->addSubview(addrInputView);
}

void AddrInputController::viewDidAppear(bool animated) {
    TextFieldInputController::viewDidAppear(animated);
    if (textField_) textField_->becomeFirstResponder();
}

std::optional<bool> AddrInputController::shouldBeginEditing(kit::TextField& field) {
    // The list is rebuilt from the field's current text when editing starts. Returning true lets
    // editing begin.
    if (addrInputView) addrInputView->setBaseTableDataSourceWithTextField(&field);
    return true;
}

void AddrInputController::textFieldDidChange(kit::TextField& field) {
    if (addrInputView) addrInputView->setBaseTableDataSourceWithTextField(&field);
}

std::optional<bool> AddrInputController::shouldReturn(kit::TextField&) { return true; }

// Tags 0 to 2 follow the order of the shortcut buttons. Any other tag is ignored.
void AddrInputController::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    switch (view.tag) {
        case 0: currentPositionButtonClicked(); break;
        case 1: bookmarkButtonClicked(); break;
        case 2: selectPositionButtonClicked(); break;
        default: break;
    }
}

void AddrInputController::endEditing() {
    if (textField_) textField_->resignFirstResponder();
}

// The keyboard is dismissed before the picker is pushed. If the controller is not inside a
// navigation controller, nothing is pushed.
void AddrInputController::bookmarkButtonClicked() {
    Context::current().addRecord("TBC");
    endEditing();
    auto picker = BookmarkFolderView::initWithDelegate(
        std::dynamic_pointer_cast<BookmarkFolderViewDelegate>(shared_from_this()));
    picker->hidesBottomBarWhenPushed = true;
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

void AddrInputController::selectPositionButtonClicked() {
    Context::current().addRecord("TBD");
    endEditing();
    auto picker = std::make_shared<SelectPointOnMapView>(
        std::dynamic_pointer_cast<SelectPointOnMapViewDelegate>(shared_from_this()), pinTitleType);
    picker->hidesBottomBarWhenPushed = true;
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

kit::Point AddrInputController::getCurrentLocation() {
    Context& context = Context::current();
    // With no location manager, the zero point stands for no position.
    if (!context.locationManager()) return {0, 0};
    MapPoint p = context.locationManager()->location();
    return {p.x, p.y};
}

std::optional<std::string> AddrInputController::getCurrentLocationPoiName() {
    kit::Point here = getCurrentLocation();
    // Any coordinate at or below zero counts as no position. This includes the zero point returned
    // when there is no location service.
    if (!(here.x > 0 && here.y > 0)) return std::nullopt;
    MapEngine* engine = Context::current().mapEngine().get();
    if (!engine) return std::nullopt;
    unsigned char flag = 0;
    std::string name = engine->getDefaultPoiNameWithLocation({here.x, here.y}, &flag);
    // An empty name or the localized unknown-place text falls back to the city name at the same
    // point.
    if (!name.empty() && name != Context::current().text("unKnownPoi")) return name;
    return engine->getCityNameFromLonLat({here.x, here.y});
}
