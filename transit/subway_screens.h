// The subway map screens the map's tool suite opens: the list of cities with a subway map, a
// city's subway map, and which cities have one.
#pragma once

#include <set>

#include "ui/base_view_controller.h"

class CitySubwayInfo {
public:
    bool cityHasSubway(int cityId) const { return cities.count(cityId) > 0; }
    std::set<int> cities;
};

class SubwayCityListViewController : public BaseViewController {
public:
    explicit SubwayCityListViewController(bool needPopToRootView) : needPopToRootView(needPopToRootView) {}
    std::string className() const override { return "SubwayCityListViewController"; }
    bool needPopToRootView;
};

class SubwayMapViewController : public BaseViewController {
public:
    explicit SubwayMapViewController(int cityId) : cityId(cityId) {}
    std::string className() const override { return "SubwayMapViewController"; }
    int cityId;
};
