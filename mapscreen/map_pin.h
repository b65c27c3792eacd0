// The application's pin record, which the tile engine adapter turns into a renderer pin.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/map_engine.h"

namespace kit {
class Image;
}
class GeoPin;

class MapPin {
public:
    std::shared_ptr<kit::Image> image;
    // x = longitude, y = latitude.
    struct LonLat {
        float x = 0, y = 0;
    } location;
    // Anchor shift in points.
    float offsetX = 0, offsetY = 0;
    // 0 plain, 1 pop-up, any other value falls in with an animation.
    int pinType = 0;
    double direction = 0;  // radians
    std::shared_ptr<Command> clickCommand;

    // The renderer pin made for this record; not retained (the overlay owns it).
    void setGeoPin(const std::shared_ptr<GeoPin>& pin) { geoPin_ = pin; }
    std::shared_ptr<GeoPin> geoPin() const { return geoPin_.lock(); }

    bool isTopMost = false;
    int storedSortOrder = 0;
    // Top-most pins draw above every other.
    int sortOrder() const {
        return isTopMost ? std::numeric_limits<int32_t>::max() : storedSortOrder;
    }

private:
    std::weak_ptr<GeoPin> geoPin_;
};
