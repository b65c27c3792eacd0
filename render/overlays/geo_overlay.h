// A named, ordered collection of pins with a lazily built per-zoom index of clusters keyed by
// tile, so that drawing and tapping ask only for the pins of a few tiles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/overlays/geo_pin.h"
#include "render/tiles/geo_tile.h"
#include "render/base/geo_xy.h"

// Pins lying close together in one tile at one zoom. The reference point is a copy of the
// founding pin's position and never moves afterwards.
class Cluster {
public:
    Cluster(const GeoXYDouble& refMercXY, std::vector<std::shared_ptr<GeoPin>> clusterPins)
        : refMercXY(refMercXY), clusterPins(std::move(clusterPins)) {}
    static std::shared_ptr<Cluster> ClusterWithRefMercXY(
        const GeoXYDouble& refMercXY, std::vector<std::shared_ptr<GeoPin>> clusterPins) {
        return std::make_shared<Cluster>(refMercXY, std::move(clusterPins));
    }

    GeoXYDouble refMercXY;
    std::vector<std::shared_ptr<GeoPin>> clusterPins;  // in the order they joined
};

class GeoOverlay : public std::enable_shared_from_this<GeoOverlay> {
public:
    static constexpr int kZoomCount = 21;  // indexes for zoom 0..20
    using ClusterList = std::vector<std::shared_ptr<Cluster>>;
    using Index = std::unordered_map<GeoXYInteger, ClusterList>;
    using PinList = std::vector<std::shared_ptr<GeoPin>>;

    // Throws GeoException "InvalidOverlayName" for an empty name or one that begins or ends
    // with a blank.
    static std::shared_ptr<GeoOverlay> initWithName(const std::string& name);
    // Use initWithName; public only for std::make_shared.
    explicit GeoOverlay(std::string name) : name_(std::move(name)) {}
    ~GeoOverlay();
    GeoOverlay(const GeoOverlay&) = delete;
    GeoOverlay& operator=(const GeoOverlay&) = delete;

    const std::string& name() const { return name_; }
    int32_t size() const;
    // None outside 0 .. size - 1.
    std::shared_ptr<GeoPin> getAtIndex(int32_t index) const;
    // Appends the pin, makes this overlay its owner and files it in every existing index; none
    // is ignored.
    void addPin(const std::shared_ptr<GeoPin>& pin);
    // None (and no change) outside 0 .. size - 1; the removed pin no longer names an owner.
    std::shared_ptr<GeoPin> removeAtIndex(int32_t index);
    // Drops every pin and every index.
    void clear();
    // The pin lists of the clusters filed under the tiles' keys at zoom z (keys in the order the
    // tiles convert to), building the index for z first when it is missing. The lists are
    // copies taken under the lock. Empty for no tiles or a zoom outside 0..20.
    std::vector<PinList> getVisiblePinsAtZ(int32_t z, const std::vector<GeoTile>& tiles);
    // Called by a pin after it stored a new position; re-files it in every existing index.
    void changePinPos(GeoPin& pin, const std::optional<GeoXYDouble>& oldMercXY);

    bool clustering() const { return clustering_; }
    void setClustering(bool c) { clustering_ = c; }
    const std::shared_ptr<GeoEventListener>& clusterTouchEventListener() const {
        return clusterTouchEventListener_;
    }
    void setClusterTouchEventListener(std::shared_ptr<GeoEventListener> l) {
        clusterTouchEventListener_ = std::move(l);
    }

    // The tile key of a zoom-13 point at zoom z (z in 0..20).
    static GeoXYInteger keyAtZ(const GeoXYDouble& mercXY, int32_t z);
    // Squared zoom-13 distance below which a pin joins a cluster at zoom z.
    static double threshold(int32_t z);
    // Whether the index for z exists (tests and diagnostics).
    bool hasIndexAtZ(int32_t z) const;
    // A copy of the index for z, empty when it does not exist.
    Index indexAtZ(int32_t z) const;

private:
    void generalizePinsAtZ(int32_t z);
    void addToIndex(const std::shared_ptr<GeoPin>& pin);
    void removeFromIndex(const GeoPin& pin);
    static void dropFromList(Index& index, const GeoXYInteger& key, ClusterList& list,
                             const std::shared_ptr<Cluster>& cluster);

    const std::string name_;
    PinList pins_;
    std::array<std::optional<Index>, kZoomCount> pinIdxs_;
    bool clustering_ = false;
    std::shared_ptr<GeoEventListener> clusterTouchEventListener_;
    mutable std::recursive_mutex idxLock_;
};
