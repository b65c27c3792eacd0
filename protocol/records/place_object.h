// A named place handed between screens: the user's position, the map centre or a found place.
#pragma once

#include <optional>
#include <string>

#include "kit/base/geometry.h"

class PlaceObject {
public:
    // Kinds: a plain named point, the user's position ("myPosition"), the map centre
    // ("mapCenter"), a chosen place.
    enum SearchType { kPlain = 0, kMyPosition = 1, kMapCenter = 2, kChosenPlace = 3 };

    PlaceObject(std::string name, double longitude, double latitude, int poiSearchType)
        : name(std::move(name)), longitude(static_cast<float>(longitude)),
          latitude(static_cast<float>(latitude)), poiSearchType(poiSearchType) {}
    PlaceObject(std::string name, kit::Point location, int poiSearchType = kPlain)
        : PlaceObject(std::move(name), location.x, location.y, poiSearchType) {}

    // x longitude, y latitude, degrees.
    kit::Point location() const { return {longitude, latitude}; }
    void setLocation(kit::Point location) {
        longitude = location.x;
        latitude = location.y;
    }

    void setAddress(std::optional<std::string> value) { address = std::move(value); }

    std::string name;
    // Kept as the two halves of the location point.
    float longitude, latitude;
    int poiSearchType;
    std::optional<std::string> address;
};
