// The application's pin record: picture, position, anchor, tap command and drawing flags. The
// tile engine adapter draws it into the map; the pin overlay shows it as an image view.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/map_engine.h"

namespace kit {
class Image;
class ImageView;
class AttributedString;
}  // namespace kit
class GeoPin;

class MapPin {
public:
    using LonLat = MapPoint;  // x = longitude, y = latitude

    MapPin() = default;
    // Bottom-less pictures are centred on the position (alignment 1), drawn as plain pins.
    static std::shared_ptr<MapPin> initWithImage(std::shared_ptr<kit::Image> image, MapPoint location,
                                                 float offsetX, float offsetY,
                                                 std::shared_ptr<Command> clickCommand);
    static std::shared_ptr<MapPin> initWithImage(std::shared_ptr<kit::Image> image, MapPoint location,
                                                 std::shared_ptr<Command> clickCommand);
    // A ready-made view that the overlay shows as it is; every other field stays zero.
    static std::shared_ptr<MapPin> initWithImageView(std::shared_ptr<kit::ImageView> view);

    std::shared_ptr<kit::Image> image;
    LonLat location;
    // Anchor shift in points (the overlay uses only offsetY).
    float offsetX = 0, offsetY = 0;
    // 0 plain, 1 pop-up, any other value falls in with an animation.
    int pinType = 0;
    double direction = 0;  // radians
    std::shared_ptr<Command> clickCommand;
    // A label text that travels with the pin (distance texts).
    std::shared_ptr<kit::AttributedString> str;
    bool showFocusAnimation = false;
    bool hidden = false;
    int tag = 0;
    // 0: the view's bottom edge stands on the position (moved down by offsetY); else centred.
    int aligment = 0;

    // Stores the picture; a pin the renderer draws gets the new icon at once (never for nil).
    void setImage(std::shared_ptr<kit::Image> newImage);
    void setLocation(MapPoint value) { location = value; }
    void setDirection(double radians) { direction = radians; }
    void setClickCommand(std::shared_ptr<Command> command) { clickCommand = std::move(command); }
    void setStr(std::shared_ptr<kit::AttributedString> text) { str = std::move(text); }
    void setShowFocusAnimation(bool on) { showFocusAnimation = on; }
    void setHidden(bool on) { hidden = on; }
    void setTag(int value) { tag = value; }
    void setAligment(int value) { aligment = value; }
    void setPinType(int value) { pinType = value; }
    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }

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
    std::shared_ptr<kit::ImageView> imageView_;
    std::weak_ptr<GeoPin> geoPin_;
};
