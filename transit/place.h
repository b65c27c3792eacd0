// A named point: a route end or a bus-alarm station.
#pragma once

#include <string>

#include "kit/base/geometry.h"

class Place {
public:
    Place() = default;
    Place(std::string name, kit::Point latlon) : name(std::move(name)), latlon(latlon) {}

    std::string name;
    // x longitude, y latitude, degrees.
    kit::Point latlon;
};
