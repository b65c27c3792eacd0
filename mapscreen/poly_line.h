// The application's line record (a route), which the tile engine adapter draws.
#pragma once

#include <cstdint>
#include <vector>

#include "render/geo_position.h"

class PolyLine {
public:
    std::vector<GeoPosition> geoPostions;
    uint32_t rgbColor = 0;
    float alpha = 1;
    float width = 1;  // points
};
