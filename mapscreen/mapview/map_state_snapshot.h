// What a screen needs to put the shared map back: centre, zoom level and the scale bar's place.
#pragma once

#include <memory>

#include "engine/map_engine.h"

class MapStateSnapshot {
public:
    MapStateSnapshot(MapPoint location, int zoomLevel) : location(location), zoomLevel(zoomLevel) {}
    static std::shared_ptr<MapStateSnapshot> getCurrentMapStateSnapshot();
    // Moves the map back when the engine accepts the centre and level; the scale bar always.
    static void restoreMapToMapStateSnapshot(const MapStateSnapshot& snapshot);

    MapPoint location;
    int zoomLevel;
    MapPoint scaleViewXY{};
};
