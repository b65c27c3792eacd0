/*
 * Makes the three shared layer property objects and builds a tile's text key.
 */
#include "render/tiles/geo_tile.h"

#include <mutex>

#include "render/base/geo_config.h"

std::shared_ptr<GeoMapLayerProperty> GeoMapLayerProperty::getInstance(int32_t type) {
    static std::once_flag once;
    static std::shared_ptr<GeoMapLayerProperty> instances[3];
    // call_once builds all three on the first call from any thread; out-of-range types then get
    // null.
    std::call_once(once, [] {
        for (int32_t i = 0; i < 3; ++i) instances[i] = std::make_shared<GeoMapLayerProperty>(i);
    });
    if (type < 0 || type > 2) return nullptr;
    return instances[type];
}

std::string GeoTile::description() const {
    // A tile without a property reads as type 0 with an empty configuration.
    const int32_t type = mapLayerProperty_ ? mapLayerProperty_->mapLayerType : 0;
    const std::string configuration =
        mapLayerProperty_ ? mapLayerProperty_->configuration : std::string();
    return xyz_.description() + geoFormat("_%d_", type) + configuration;
}
