/*
 * Drives the start or end address input of a route search. setStartEndFlag picks which end, which
 * sets the placeholder, the map picker's title type, and whether choices go to setStartText or
 * setEndText. Every way of choosing ends in handBack, which passes the name, address and point to
 * the delegate: a typed word, a history row, a found place, a map point or the current position.
 * Visits and taps are logged with short record codes through the context.
 */
#include "transit/screens/routes/input/traffic_input_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "search/stores/auxiliary_func_places.h"
#include "context/location_manager.h"
#include "kit/base/utf16.h"
#include "kit/ui/controls/text_field.h"
#include "search/records/poi.h"
#include "context/context.h"

TrafficInputController::TrafficInputController(std::weak_ptr<SetStartEndTextLocationProtocol> delegate, int cityId,
                                               std::string searchText, int setStartEndFlag)
    : AddrInputController(cityId, std::move(searchText)), delegate(std::move(delegate)),
      setStartEndFlag(setStartEndFlag) {
    // pinTitleType is 1 for the end and 0 for the start; a flag of 2, for example, also gives 1.
    pinTitleType = setStartEndFlag != 0 ? 1 : 0;
}

void TrafficInputController::viewDidLoad() {
    AddrInputController::viewDidLoad();
    // The return key shows Search; the field may not exist yet, so it is checked first.
    if (textField_) textField_->returnKeyType = kit::ReturnKeyType::Search;
}

void TrafficInputController::viewDidAppear(bool animated) {
    Context::current().addRecord("TB");
    AddrInputController::viewDidAppear(animated);
}

void TrafficInputController::viewWillDisappear(bool animated) {
    Context::current().addRecord("TBI");
    AddrInputController::viewWillDisappear(animated);
}

std::optional<std::string> TrafficInputController::getPlaceholder() {
    return Context::current().text(setStartEndFlag != 0 ? "inputEnd" : "inputStart");
}

std::string TrafficInputController::getRightButtonTitle() { return Context::current().text("cancel"); }

std::optional<bool> TrafficInputController::shouldBeginEditing(kit::TextField& field) {
    Context::current().addRecord("TBA");
    // Focusing the field switches the table to the rows for that field.
    if (addrInputView) addrInputView->setBaseTableDataSourceWithTextField(&field);
    return true;
}

std::optional<bool> TrafficInputController::shouldReturn(kit::TextField& field) {
    // A text that is blank after trimming spaces and tabs raises an alert and the screen stays;
    // true is returned either way.
    const std::string text = kit::trimSpacesAndTabs(field.text());
    if (text.empty()) {
        AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("searchKeyNull"));
        return true;
    }
    AuxiliaryFunc::addHistoryWordWithString(text);
    // A typed word carries no point ({0, 0}), which leaves the search screen to resolve it.
    handBack(text, std::nullopt, {0, 0});
    return true;
}

void TrafficInputController::currentPositionButtonClicked() {
    Context::current().addRecord("TBB");
    kit::Point here = getCurrentLocation();
    // Needs both a location manager and a fix with positive coordinates.
    if (!Context::current().locationManager() || !(here.x > 0 && here.y > 0)) {
        AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("locationFailAndRetry"));
        return;
    }
    // The search screen takes the fix when it sends.
    handBack(Context::current().text("myPosition"), std::nullopt, {0, 0});
}

void TrafficInputController::selectCellWithText(const std::string& text, const std::optional<std::string>& address,
                                                kit::Point location) {
    // A history row is passed through unchanged, with whatever point it carries.
    handBack(text, address, location);
}

void TrafficInputController::didSelectPoi(const std::shared_ptr<Poi>& poi) {
    if (!poi) return;
    handBack(poi->name, poi->address, poi->location);
}

void TrafficInputController::didSelectPinViewText(const std::string& name, MapPoint location) {
    handBack(name, std::nullopt, {location.x, location.y});
}

void TrafficInputController::handBack(const std::string& text, const std::optional<std::string>& address,
                                      kit::Point location) {
    auto target = delegate.lock();
    if (!target) return;
    // Any non-zero flag means the end.
    if (setStartEndFlag != 0)
        target->setEndText(text, address, location);
    else
        target->setStartText(text, address, location);
}
