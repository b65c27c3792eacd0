/*
 * Stores a pin's picture and, if a renderer pin exists, gives it the matching anchored icon.
 */
#include "render/tile_pin.h"

#include "render/overlays/geo_pin.h"
#include "render/tile_engine_geo_imp.h"

void TilePin::setImage(std::shared_ptr<kit::Image> newImage) {
    image = std::move(newImage);
    if (!image) return;
    if (auto drawn = geoPin()) drawn->setIcon(TileEngineGeoImp::iconForPin(image, offsetX, offsetY));
}
