// A pin as the tile engine draws it: picture, position, anchor shift, kind, direction, tap
// command and draw order, with a weak link to the renderer pin made for it. Screens' pin
// records build on it; the renderer reads nothing else.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/map_engine.h"

namespace kit {
class Image;
}
class GeoPin;

class TilePin {
public:
    using LonLat = MapPoint;  // x = longitude, y = latitude

    TilePin() = default;
    virtual ~TilePin() = default;

    std::shared_ptr<kit::Image> image;
    LonLat location;
    // Anchor shift in points.
    float offsetX = 0, offsetY = 0;
    // 0 plain, 1 pop-up, any other value falls in with an animation.
    int pinType = 0;
    double direction = 0;  // radians
    std::shared_ptr<Command> clickCommand;

    // Stores the picture; a pin the renderer draws gets the new icon at once (never for nil).
    void setImage(std::shared_ptr<kit::Image> newImage);
    void setLocation(MapPoint value) { location = value; }
    void setDirection(double radians) { direction = radians; }
    void setClickCommand(std::shared_ptr<Command> command) { clickCommand = std::move(command); }
    void setPinType(int value) { pinType = value; }

    // The renderer pin made for this record; not retained (the overlay owns it).
    void setGeoPin(const std::shared_ptr<GeoPin>& pin) { geoPin_ = pin; }
    std::shared_ptr<GeoPin> geoPin() const { return geoPin_.lock(); }

    bool isTopMost = false;
    int storedSortOrder = 0;
    void setTopMost(bool on) { isTopMost = on; }
    bool topMost() const { return isTopMost; }
    void setSortOrder(int order) { storedSortOrder = order; }
    // Top-most pins draw above every other.
    int sortOrder() const {
        return isTopMost ? std::numeric_limits<int32_t>::max() : storedSortOrder;
    }

private:
    std::weak_ptr<GeoPin> geoPin_;
};
