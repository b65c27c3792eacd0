/*
 * Applies a city choice to the context, the settings, the map engine, the map view's callbacks and
 * the navigation stack.
 */
#include "mapdata/screens/city_switching.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"

namespace CitySwitching {

void switchToCity(const std::string& cityName) {
    Context& context = Context::current();
    context.setSelectedCity(cityName);
    // Written to the file with the other settings later.
    if (context.softSettingConfig()) context.softSettingConfig()->setValue(cityName, "searchCityName");
    // The engine turns the name into a city id; with no engine the map does not move.
    if (const auto& engine = context.mapEngine())
        engine->moveMapToCityWithCityId(engine->getCityIdFromCityName(cityName));
    if (context.callbacks().enterMapInitState) context.callbacks().enterMapInitState();
    if (auto stack = AuxiliaryFunc::mainNavigationController()) stack->popToRootViewController(true);
}

bool isExcludedFromOfflineList(const std::string& cityName) {
    // Compares against the current language's texts for the two names.
    return cityName == Context::current().text("xiangGang") || cityName == Context::current().text("aoMen");
}

}  // namespace CitySwitching
