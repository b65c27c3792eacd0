/*
 * Builds the select-city screen from the shared CityScreens helpers: a ProvinceCityDataSource over
 * the engine and a SwitchCityView that reports its clicks back to this controller. Appearing shows
 * the navigation bar and tells the view, and disappearing tells the view too. A clicked name
 * becomes a city id for the delegate, and then the screen pops.
 */
#include "mapdata/screens/select_city_controller.h"

#include "engine/map_engine.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapdata/screens/switch_city_controller.h"
#include "context/context.h"

std::shared_ptr<SelectCityController> SelectCityController::initWithDelegate(
    std::shared_ptr<SelectCityDelegate> delegate) {
    auto screen = std::make_shared<SelectCityController>();
    screen->delegate_ = std::move(delegate);
    screen->dataSource_ = std::make_shared<ProvinceCityDataSource>(CityScreens::engine());
    screen->switchCityView_ = CityScreens::makeView(screen, screen->dataSource_);
    return screen;
}

void SelectCityController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("选择城市");
    view()->addSubview(switchCityView_);
}

void SelectCityController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (kit::NavigationController* stack = navigationController()) stack->setNavigationBarHidden(false, true);
    switchCityView_->viewWillAppear();
}

void SelectCityController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("HB");
}

void SelectCityController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    switchCityView_->viewWillDisappear();
}

void SelectCityController::cellClickedWithCityName(const std::optional<std::string>& cityName) {
    // Absent or empty names do nothing, and so does any name for which showLocationAlertFor
    // returns true.
    if (!cityName || cityName->empty() || CityScreens::showLocationAlertFor(*cityName)) return;
    auto engine = CityScreens::engine();
    // The id is -1 without an engine; the screen pops even when there is no delegate.
    if (delegate_) delegate_->selectCityWithCityId(engine ? engine->getCityIdFromCityName(*cityName) : -1);
    if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
}
