// A line as the tile engine draws it (a route, a measured path): positions, colour, opacity, width.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/map_engine.h"
#include "render/base/geo_position.h"

class PolyLine {
public:
    PolyLine() = default;
    // An empty line of that colour (0xRRGGBB), width in points and opacity.
    PolyLine(uint32_t color, float lineWidth, float opacity)
        : rgbColor(color), alpha(opacity), width(lineWidth) {}

    // Appends the position (x = longitude, y = latitude), widened to doubles.
    void addLocation(MapPoint location) {
        geoPostions.emplace_back(static_cast<double>(location.y), static_cast<double>(location.x));
    }

    std::vector<GeoPosition> geoPostions;
    uint32_t rgbColor = 0;
    float alpha = 1;
    float width = 1;  // points
};
