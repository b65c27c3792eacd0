// Making a city the one the application works in, as the offline rows and the change-city
// screen do it.
#pragma once

#include <string>

namespace CitySwitching {

// The selected city and the "searchCityName" setting become the name, the map moves to the
// city, the shared map view returns to its common state and the main stack to its root.
void switchToCity(const std::string& cityName);

// The language texts of "xiangGang" and "aoMen": cities the offline list never keeps.
bool isExcludedFromOfflineList(const std::string& cityName);

}  // namespace CitySwitching
