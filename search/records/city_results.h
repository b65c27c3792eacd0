// What a place search gives when its word names a city, or when its places lie in other cities.
#pragma once

#include <memory>
#include <vector>

#include "kit/base/geometry.h"
#include "protocol/xobject.h"

class CityCenterAndBoundsResult {
public:
    // Key 1, 2 the centre (divided in double precision), 3, 4 the bound points' longitudes and
    // latitudes (divided in single precision).
    void parseResultWithXmap(const Xmap* map);

    std::vector<float> lonArray, latArray;
    kit::Point center;
};

class CityAndNumberResult {
public:
    // Key 1 the city id, key 2 the number of places found there.
    void parseResultWithXmap(const Xmap* map);

    int cityId = 0;
    int resultNumberInCity = 0;
};
