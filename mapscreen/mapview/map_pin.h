// The application's pin record: the tile engine's pin (picture, position, anchor, tap command,
// draw order) with what the pin overlay needs to show it as an image view.
#pragma once

#include <memory>

#include "engine/map_engine.h"
#include "render/tile_pin.h"

namespace kit {
class Image;
class ImageView;
class AttributedString;
}  // namespace kit

class MapPin : public TilePin {
public:
    MapPin() = default;
    // Bottom-less pictures are centred on the position (alignment 1), drawn as plain pins.
    static std::shared_ptr<MapPin> initWithImage(std::shared_ptr<kit::Image> image, MapPoint location,
                                                 float offsetX, float offsetY,
                                                 std::shared_ptr<Command> clickCommand);
    static std::shared_ptr<MapPin> initWithImage(std::shared_ptr<kit::Image> image, MapPoint location,
                                                 std::shared_ptr<Command> clickCommand);
    // A ready-made view that the overlay shows as it is; every other field stays zero.
    static std::shared_ptr<MapPin> initWithImageView(std::shared_ptr<kit::ImageView> view);

    // Of the anchor shift the overlay uses only offsetY.

    // A label text that travels with the pin (distance texts).
    std::shared_ptr<kit::AttributedString> str;
    bool showFocusAnimation = false;
    bool hidden = false;
    int tag = 0;
    // 0: the view's bottom edge stands on the position (moved down by offsetY); else centred.
    int aligment = 0;

    void setStr(std::shared_ptr<kit::AttributedString> text) { str = std::move(text); }
    void setShowFocusAnimation(bool on) { showFocusAnimation = on; }
    void setHidden(bool on) { hidden = on; }
    void setTag(int value) { tag = value; }
    void setAligment(int value) { aligment = value; }
    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<kit::ImageView> imageView_;
};
