// A named place handed between screens: the user's position, the map centre or a found place.
#pragma once

#include <optional>
#include <string>

class PlaceObject {
public:
    // Search type 1 is the user's position, 2 the map centre.
    PlaceObject(std::string name, double longitude, double latitude, int poiSearchType)
        : name(std::move(name)), longitude(longitude), latitude(latitude), poiSearchType(poiSearchType) {}

    void setAddress(std::optional<std::string> value) { address = std::move(value); }

    std::string name;
    double longitude, latitude;
    int poiSearchType;
    std::optional<std::string> address;
};
