// Tile layers and tile keys: the description of the map's tile layer, the layer's draw state and
// the key of one tile (grid address plus the layer it belongs to).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "render/base/geo_xy.h"

class GeoTile;

class GeoMapLayerProperty {
public:
    explicit GeoMapLayerProperty(int32_t mapLayerType) : mapLayerType(mapLayerType) {}
    // One of three shared instances (types 0, 1, 2) made together on first use; null otherwise.
    static std::shared_ptr<GeoMapLayerProperty> getInstance(int32_t type);

    int32_t mapLayerType;
    float tileImageSizeFactor = 1.0f;
    std::string templateSeedTileUrl;
    std::string configuration;
    std::string sessionId;
    int32_t format = 0;
};

// The key of a tile. Tiles of different layer property objects never compare equal, even with
// the same address.
class GeoTile {
public:
    explicit GeoTile(std::shared_ptr<GeoMapLayerProperty> property)
        : mapLayerProperty_(std::move(property)) {}

    const std::shared_ptr<GeoMapLayerProperty>& mapLayerProperty() const {
        return mapLayerProperty_;
    }
    GeoXYZ& xyz() { return xyz_; }
    const GeoXYZ& xyz() const { return xyz_; }
    int32_t distanceFromCenter() const { return distanceFromCenter_; }
    void setDistanceFromCenter(int32_t d) { distanceFromCenter_ = d; }

    bool operator==(const GeoTile& o) const {
        return xyz_ == o.xyz_ && mapLayerProperty_ == o.mapLayerProperty_;
    }
    uint32_t hash() const {
        return xyz_.hash() * 29u +
               static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mapLayerProperty_.get()));
    }
    // A new key of the same layer and address; the distance is not copied.
    GeoTile copy() const {
        GeoTile t(mapLayerProperty_);
        t.xyz_ = xyz_;
        return t;
    }
    // "<x>_<y>_<z>_<layer type>_<configuration>"
    std::string description() const;

private:
    std::shared_ptr<GeoMapLayerProperty> mapLayerProperty_;
    GeoXYZ xyz_{0, 0, 0};
    int32_t distanceFromCenter_ = 0;
};

template <>
struct std::hash<GeoTile> {
    size_t operator()(const GeoTile& t) const { return t.hash(); }
};

// One layer of the map view; the frame loop keeps its centre and cross-fade percents current.
class GeoMapLayer {
public:
    explicit GeoMapLayer(std::shared_ptr<GeoMapLayerProperty> property)
        : mapLayerProperty(std::move(property)) {}

    GeoTile createTile() const { return GeoTile(mapLayerProperty); }

    std::shared_ptr<GeoMapLayerProperty> mapLayerProperty;
    float mainLayerDrawPercent = 0;
    bool visible = false;
    // The saved zoom layer (the previous tile level while the new one fades in).
    GeoXYZ centerXYZ{0, 0, -1};
    std::optional<GeoXYDouble> centerXY;
    GeoXYFloat centerDelta{0, 0};
    float zoomLayerDrawPercent = 0;
};
