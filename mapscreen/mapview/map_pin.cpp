/*
 * MapPin factories fill a fresh pin's public fields in one call. The image form copies the
 * picture, position, anchor shift and tap command, and sets alignment 1 (centred). The image-view
 * form keeps only the ready-made view and leaves every other field at its default.
 */
#include "mapscreen/mapview/map_pin.h"

std::shared_ptr<MapPin> MapPin::initWithImage(std::shared_ptr<kit::Image> image, MapPoint location,
                                              float offsetX, float offsetY,
                                              std::shared_ptr<Command> clickCommand) {
    auto pin = std::make_shared<MapPin>();
    pin->image = std::move(image);
    pin->location = location;
    pin->offsetX = offsetX;
    pin->offsetY = offsetY;
    pin->clickCommand = std::move(clickCommand);
    // Alignment 1 centres the picture on the position, unlike the default 0, which stands the
    // bottom edge on it.
    pin->aligment = 1;
    return pin;
}

std::shared_ptr<MapPin> MapPin::initWithImage(std::shared_ptr<kit::Image> image, MapPoint location,
                                              std::shared_ptr<Command> clickCommand) {
    // The two-offset form is called with a zero shift.
    return initWithImage(std::move(image), location, 0, 0, std::move(clickCommand));
}

std::shared_ptr<MapPin> MapPin::initWithImageView(std::shared_ptr<kit::ImageView> view) {
    auto pin = std::make_shared<MapPin>();
    pin->imageView_ = std::move(view);
    return pin;
}
