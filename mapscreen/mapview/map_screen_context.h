// The map screen's short ways to the context's services: engine, tile engine, skin, texts,
// settings, action log and the device position. Each answers a neutral value without them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/map_engine.h"
#include "kit/base/geometry.h"

namespace kit {
class Image;
}
class KovraMapInit;
class MapView;
class MapTip;
class TileEngine;

struct MapScreenContext {
    static KovraMapInit* context();
    static MapEngine* mapEngine();
    // The tile engine that the shared map view handed to the map engine.
    static std::shared_ptr<TileEngine> tileEngine();
    static std::shared_ptr<MapView> mapView();
    static std::shared_ptr<MapTip> mapTip();
    // Screen point of a lon/lat position in the shared map view; (0, 0) without a tile engine.
    static MapPoint framePoint(MapPoint location);
    static std::shared_ptr<kit::Image> image(const std::string& key);
    static std::string text(const std::string& key);
    static std::optional<std::string> setting(const std::string& key);
    static void setSetting(const std::string& key, const std::string& value);
    static void record(const std::string& code);
    static float screenWidth();
    static float screenHeight();
    static bool belowIos7();
    // National datum; (-1, -1) without a location service.
    static MapPoint deviceLocation();
    static double horizontalAccuracy();
    static double deviceDirection();
    // A device position counts only when both coordinates are above 0.
    static bool isValidPosition(MapPoint p) { return p.x > 0 && p.y > 0; }
};
