// The change-city screen: the chosen city becomes the application's city and the map goes there.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mapdata/screens/switch_city_view.h"
#include "ui/base/base_view_controller.h"

class MapEngine;

class SwitchCityController : public BaseViewController, public SwitchCityViewDelegate {
public:
    static std::shared_ptr<SwitchCityController> initWithNibName();
    std::string className() const override { return "SwitchCityController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // An empty or missing name does nothing; the "canNotLocation" row shows the location alert.
    void cellClickedWithCityName(const std::optional<std::string>& cityName) override;

    const std::shared_ptr<SwitchCityView>& switchCityView() const { return switchCityView_; }

protected:
    std::shared_ptr<ProvinceCityDataSource> dataSource_;
    std::shared_ptr<SwitchCityView> switchCityView_;
};

// Shared by both city screens: the list made when the screen is, the location observer while it
// shows, the "gpsIsDisabled" alert for an unknown position.
namespace CityScreens {
std::shared_ptr<SwitchCityView> makeView(const std::shared_ptr<SwitchCityViewDelegate>& delegate,
                                         const std::shared_ptr<ProvinceCityDataSource>& dataSource);
// True (and the alert shown) when the name is the "canNotLocation" text.
bool showLocationAlertFor(const std::string& cityName);
// The context's engine, or null.
std::shared_ptr<MapEngine> engine();
}  // namespace CityScreens
