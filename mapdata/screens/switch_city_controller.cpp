/*
 * Runs the change-city screen. initWithNibName builds a province and city data source over the
 * context's map engine, and a list view whose delegate is the controller. The lifecycle methods
 * add the view, show the navigation bar, turn the view's location observer on and off, and record
 * visit codes. A tapped city name goes on to CitySwitching unless it is empty or is the
 * no-location text.
 */
#include "mapdata/screens/switch_city_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapdata/screens/city_switching.h"
#include "context/context.h"

namespace CityScreens {

std::shared_ptr<SwitchCityView> makeView(const std::shared_ptr<SwitchCityViewDelegate>& delegate,
                                         const std::shared_ptr<ProvinceCityDataSource>& dataSource) {
    // The view is the screen's height minus 45 points, so a 667-point screen gives a 622-point
    // view.
    return SwitchCityView::initWithFrame({0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45},
                                         delegate, dataSource);
}

bool showLocationAlertFor(const std::string& cityName) {
    // The row is matched by its localized text, so the no-location row is recognised by the name
    // it displays.
    if (cityName != Context::current().text("canNotLocation")) return false;
    AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("gpsIsDisabled"));
    return true;
}

std::shared_ptr<MapEngine> engine() {
    return Context::current().mapEngine();
}

}  // namespace CityScreens

std::shared_ptr<SwitchCityController> SwitchCityController::initWithNibName() {
    auto screen = std::make_shared<SwitchCityController>();
    screen->dataSource_ = std::make_shared<ProvinceCityDataSource>(CityScreens::engine());
    // The controller is passed as the delegate, and initWithFrame keeps it only as a weak_ptr, so
    // the view does not keep the controller alive.
    screen->switchCityView_ = CityScreens::makeView(screen, screen->dataSource_);
    return screen;
}

void SwitchCityController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("changeCity"));
    view()->addSubview(switchCityView_);
}

void SwitchCityController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bar is shown again, animated, because screens such as the root map screen hide it.
    if (kit::NavigationController* stack = navigationController()) stack->setNavigationBarHidden(false, true);
    switchCityView_->viewWillAppear();
}

void SwitchCityController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MB");
}

void SwitchCityController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    switchCityView_->viewWillDisappear();
}

void SwitchCityController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MBD");
}

void SwitchCityController::cellClickedWithCityName(const std::optional<std::string>& cityName) {
    // The checks run in order: the alert check runs only on a present, non-empty name, and a shown
    // alert ends the call before any switch.
    if (!cityName || cityName->empty() || CityScreens::showLocationAlertFor(*cityName)) return;
    CitySwitching::switchToCity(*cityName);
}
