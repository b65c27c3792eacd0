// Pin overlays: the pin list and the per-zoom cluster index kept up to date through adds,
// removals and moves.
#include "render/overlays/geo_overlay.h"

#include <algorithm>
#include <cmath>

#include "render/base/geo_config.h"
#include "render/base/geo_util.h"

namespace {

// Index of the deepest zoom, 20; tile keys are computed once at this zoom and shifted for the
// others.
constexpr int32_t kMaxZoom = GeoOverlay::kZoomCount - 1;

// Zoom-13 pixels to zoom-z pixels, and the squared join distance (13.333 pixels at zoom z, in
// zoom-13 pixels), for z = 0..20.
struct ClusterTables {
    // scale[13] is 1, scale[20] is 128 and scale[0] is 1/8192.
    double scale[GeoOverlay::kZoomCount];
    // The threshold grows four times per level out: about 177.78 at zoom 13, 44.44 at 14 and 711.1
    // at 12.
    double threshold[GeoOverlay::kZoomCount];
    ClusterTables() {
        for (int z = 0; z < GeoOverlay::kZoomCount; ++z) {
            scale[z] = std::pow(2.0, z - 13);
            threshold[z] = static_cast<double>(177.77777f) / (scale[z] * scale[z]);
        }
    }
};

const ClusterTables& tables() {
    // A function-local static is built once, on first use, and its initialisation is thread-safe
    // in C++11.
    static const ClusterTables t;
    return t;
}

bool near(const GeoXYDouble& ref, const GeoXYDouble& p, int32_t z) {
    const double dx = p.x - ref.x, dy = p.y - ref.y;
    // The test is strictly less than, so a pin exactly at the threshold distance founds a new
    // cluster.
    return dx * dx + dy * dy < tables().threshold[z];
}

GeoXYInteger keyAt20(const GeoXYDouble& p) {
    const double s = tables().scale[kMaxZoom];
    // The zoom-13 point is scaled to zoom 20 before mercXYToNE turns it into a key; every other
    // zoom's key is derived from this one.
    return GeoUtil::mercXYToNE({s * p.x, s * p.y});
}

GeoXYInteger shifted(const GeoXYInteger& key20, int32_t z) {
    const int shift = kMaxZoom - z;
    // Each zoom out halves the key by a right shift of 20 - z: x 1000 at zoom 20 becomes 1000 >> 7
    // = 7 at zoom 13.
    return {key20.x >> shift, key20.y >> shift};
}

// The first non-empty cluster of the list whose reference point lies within reach of p; empty
// clusters met on the way are reported with the message (a format taking the zoom), if any.
std::shared_ptr<Cluster> firstNear(const GeoOverlay::ClusterList& list, const GeoXYDouble& p,
                                   int32_t z, const char* emptyFormat) {
    // List order decides ties: a point within reach of two clusters goes to the one listed first.
    for (const auto& c : list) {
        if (c->clusterPins.empty()) {
            if (emptyFormat) GeoLogger::warn(geoFormat(emptyFormat, z));
            continue;
        }
        if (near(c->refMercXY, p, z)) return c;
    }
    return nullptr;
}

// Takes the pin out of the cluster; false when it was not there.
bool takeOut(Cluster& cluster, const GeoPin& pin) {
    auto& pins = cluster.clusterPins;
    // Pins are matched by address, so an equal but distinct pin is not taken out.
    auto it = std::find_if(pins.begin(), pins.end(),
                           [&](const std::shared_ptr<GeoPin>& p) { return p.get() == &pin; });
    if (it == pins.end()) return false;
    pins.erase(it);
    return true;
}

std::string pinText(const GeoPin& pin) { return pin.message().value_or("(null)"); }

}  // namespace

std::shared_ptr<GeoOverlay> GeoOverlay::initWithName(const std::string& name) {
    // Only the space character is tested at either end.
    if (name.empty() || name.front() == ' ' || name.back() == ' ') {
        throw GeoException("InvalidOverlayName", "Overlay name can't have space at begin and end");
    }
    return std::make_shared<GeoOverlay>(name);
}

GeoOverlay::~GeoOverlay() {
    // The pins may outlive the overlay (the application keeps them); they must not name it.
    for (const auto& pin : pins_) pin->setOwnerOverlay(nullptr);
}

GeoXYInteger GeoOverlay::keyAtZ(const GeoXYDouble& mercXY, int32_t z) {
    // A zoom outside 0..20 is clamped, so it uses zoom 0's or zoom 20's key.
    return shifted(keyAt20(mercXY), std::clamp(z, 0, kMaxZoom));
}

double GeoOverlay::threshold(int32_t z) { return tables().threshold[std::clamp(z, 0, kMaxZoom)]; }

int32_t GeoOverlay::size() const {
    // The mutex is recursive because locked methods call others that lock again, such as addPin
    // calling addToIndex and getVisiblePinsAtZ calling generalizePinsAtZ.
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    return static_cast<int32_t>(pins_.size());
}

std::shared_ptr<GeoPin> GeoOverlay::getAtIndex(int32_t index) const {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    if (index < 0 || index >= static_cast<int32_t>(pins_.size())) return nullptr;
    return pins_[static_cast<size_t>(index)];
}

void GeoOverlay::addPin(const std::shared_ptr<GeoPin>& pin) {
    if (!pin) return;
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    // There is no duplicate check, so a pin added twice is listed and filed twice.
    pins_.push_back(pin);
    // shared_from_this needs this overlay to be held by a shared_ptr, which initWithName ensures.
    pin->setOwnerOverlay(shared_from_this());
    addToIndex(pin);
}

std::shared_ptr<GeoPin> GeoOverlay::removeAtIndex(int32_t index) {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    if (index < 0 || index >= static_cast<int32_t>(pins_.size())) return nullptr;
    auto pin = pins_[static_cast<size_t>(index)];
    pins_.erase(pins_.begin() + index);
    // The pin is unfiled at its current position, which must be the one it was filed under.
    removeFromIndex(*pin);
    // A later move of the removed pin must not file it into this overlay's clusters again.
    if (pin->ownerOverlay().get() == this) pin->setOwnerOverlay(nullptr);
    return pin;
}

void GeoOverlay::clear() {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    for (const auto& pin : pins_) {
        if (pin->ownerOverlay().get() == this) pin->setOwnerOverlay(nullptr);
    }
    pins_.clear();
    // The indexes are dropped rather than emptied; getVisiblePinsAtZ rebuilds one on demand.
    for (auto& slot : pinIdxs_) slot.reset();
}

bool GeoOverlay::hasIndexAtZ(int32_t z) const {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    return z >= 0 && z <= kMaxZoom && pinIdxs_[static_cast<size_t>(z)].has_value();
}

GeoOverlay::Index GeoOverlay::indexAtZ(int32_t z) const {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    // The copy shares the Cluster objects with the live index, because the lists hold shared_ptrs.
    if (z < 0 || z > kMaxZoom || !pinIdxs_[static_cast<size_t>(z)]) return {};
    return *pinIdxs_[static_cast<size_t>(z)];
}

std::vector<GeoOverlay::PinList> GeoOverlay::getVisiblePinsAtZ(int32_t z,
                                                               const std::vector<GeoTile>& tiles) {
    std::vector<PinList> result;
    if (z < 0 || z > kMaxZoom) return result;
    // Tile keys are computed before locking; no tiles, or no keys, returns without touching the
    // index.
    const auto keys = GeoUtil::findOverlapXYs(tiles, z);
    if (!keys || keys->empty()) return result;
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    if (!pinIdxs_[static_cast<size_t>(z)]) generalizePinsAtZ(z);
    const Index& index = *pinIdxs_[static_cast<size_t>(z)];
    for (const auto& key : *keys) {
        auto it = index.find(key);
        if (it == index.end()) continue;
        // Each cluster's pin vector is copied, so later index changes do not alter the result.
        for (const auto& cluster : it->second) result.push_back(cluster->clusterPins);
    }
    return result;
}

// Clustering is greedy in pins_ order, and each cluster's reference is its founder. At zoom 13,
// pins at x = 0, 10 and 20 on one row give {0, 10} and {20}: 20 lies 400 squared units from the
// founder at 0, even though it is only 10 from the pin at 10. Pins without a position are left out
// of every index.
void GeoOverlay::generalizePinsAtZ(int32_t z) {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    struct ClusterNE {
        std::shared_ptr<Cluster> cluster;
        GeoXYInteger ne;
    };
    std::vector<ClusterNE> created;
    for (const auto& pin : pins_) {
        if (!pin->mercXY()) continue;
        const GeoXYDouble& m = *pin->mercXY();
        const GeoXYInteger key = keyAtZ(m, z);
        bool joined = false;
        for (auto& entry : created) {
            // The key is compared first, so a cluster never takes a pin filed under another tile
            // key.
            if (!(entry.ne == key)) continue;
            if (entry.cluster->clusterPins.empty()) {
                GeoLogger::warn("ItemizedOverlay generalizePins cluster empty");
                continue;
            }
            if (near(entry.cluster->refMercXY, m, z)) {
                entry.cluster->clusterPins.push_back(pin);
                joined = true;
                break;
            }
        }
        if (!joined) created.push_back({Cluster::ClusterWithRefMercXY(m, {pin}), key});
    }
    Index index;
    // Clusters are moved into the index in creation order, which is the order firstNear later
    // scans them.
    for (auto& entry : created) index[entry.ne].push_back(std::move(entry.cluster));
    pinIdxs_[static_cast<size_t>(z)] = std::move(index);
}

void GeoOverlay::addToIndex(const std::shared_ptr<GeoPin>& pin) {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    // A pin without a position is not filed, matching generalizePinsAtZ.
    if (!pin->mercXY()) return;
    const GeoXYDouble m = *pin->mercXY();
    const GeoXYInteger key20 = keyAt20(m);
    // Only indexes that already exist are updated. A missing one picks up the pin when it is
    // built, since the pin is already in pins_.
    for (int32_t i = 0; i <= kMaxZoom; ++i) {
        auto& slot = pinIdxs_[static_cast<size_t>(i)];
        if (!slot) continue;
        // operator[] creates an empty list the first time a key is met.
        ClusterList& list = (*slot)[shifted(key20, i)];
        auto target =
            firstNear(list, m, i, "ItemizedOverlay addToIndex zoom %d cluster empty");
        if (target) {
            target->clusterPins.push_back(pin);
        } else {
            list.push_back(Cluster::ClusterWithRefMercXY(m, {pin}));
        }
    }
}

void GeoOverlay::dropFromList(Index& index, const GeoXYInteger& key, ClusterList& list,
                              const std::shared_ptr<Cluster>& cluster) {
    // A cluster is dropped only once it is empty, and the key is erased with its last cluster, so
    // removals leave no empty lists behind.
    if (!cluster->clusterPins.empty()) return;
    list.erase(std::remove(list.begin(), list.end(), cluster), list.end());
    if (list.empty()) index.erase(key);
}

void GeoOverlay::removeFromIndex(const GeoPin& pin) {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    if (!pin.mercXY()) return;  // never filed
    const GeoXYDouble m = *pin.mercXY();
    const GeoXYInteger key20 = keyAt20(m);
    for (int32_t i = 0; i <= kMaxZoom; ++i) {
        auto& slot = pinIdxs_[static_cast<size_t>(i)];
        if (!slot) continue;
        const GeoXYInteger key = shifted(key20, i);
        auto it = slot->find(key);
        if (it == slot->end()) {
            GeoLogger::warn(geoFormat(
                "ItemizedOverlay removeFromIndex zoom %d cannot find owner clusters pin:%s", i,
                pinText(pin).c_str()));
            continue;
        }
        // The owner is found by the same reach test that filed the pin, using the position it was
        // filed under.
        auto owner = firstNear(it->second, m, i, nullptr);
        if (!owner) {
            GeoLogger::warn(geoFormat(
                "ItemizedOverlay removeFromIndex zoom %d cannot find owner cluster pin:%s", i,
                pinText(pin).c_str()));
            continue;
        }
        if (!takeOut(*owner, pin)) {
            GeoLogger::warn(geoFormat(
                "ItemizedOverlay removeFromIndex zoom %d owner cluster do not contain pin:%s", i,
                pinText(pin).c_str()));
            continue;
        }
        dropFromList(*slot, key, it->second, owner);
    }
}

// For each existing index, the old cluster is located from the old position and the pin is filed
// from its new position. It is taken out of the old cluster only if it landed in a different one.
// A pin moved to no position is simply taken out.
void GeoOverlay::changePinPos(GeoPin& pin, const std::optional<GeoXYDouble>& oldMercXY) {
    std::lock_guard<std::recursive_mutex> lock(idxLock_);
    const std::optional<GeoXYDouble> m = pin.mercXY();
    // The {0, 0} keys are never used: each one is read only when its position exists.
    const GeoXYInteger oldKey20 = oldMercXY ? keyAt20(*oldMercXY) : GeoXYInteger{0, 0};
    const GeoXYInteger newKey20 = m ? keyAt20(*m) : GeoXYInteger{0, 0};
    // The pin must be held by a shared_ptr to be pushed into a cluster.
    const std::shared_ptr<GeoPin> self = pin.shared_from_this();
    for (int32_t i = 0; i <= kMaxZoom; ++i) {
        auto& slot = pinIdxs_[static_cast<size_t>(i)];
        if (!slot) continue;

        std::shared_ptr<Cluster> oldCluster;
        std::optional<GeoXYInteger> oldKey;
        if (oldMercXY) {
            oldKey = shifted(oldKey20, i);
            auto it = slot->find(*oldKey);
            if (it == slot->end()) {
                GeoLogger::warn(geoFormat("ItemizedOverlay changePinPos zoom %d oldClusters null", i));
            } else {
                oldCluster = firstNear(
                    it->second, *oldMercXY, i,
                    "ItemizedOverlay changePinPos zoom %d oldClusters cluster empty");
            }
            if (!oldCluster) {
                GeoLogger::warn(geoFormat("ItemizedOverlay changePinPos zoom %d oldCluster null", i));
            }
        }

        std::shared_ptr<Cluster> holder;
        if (m) {
            // Filing into the new list happens while the pin is still in its old cluster, so that
            // cluster is non-empty and can be found as the target.
            ClusterList& list = (*slot)[shifted(newKey20, i)];
            auto target = firstNear(
                list, *m, i, "ItemizedOverlay changePinPos zoom %d cluster empty");
            // A small move that stays within reach of the same cluster's reference changes nothing
            // at this zoom.
            if (target && target == oldCluster) continue;  // stays where it is
            if (target) {
                target->clusterPins.push_back(self);
                holder = target;
            } else {
                // A new cluster takes the pin's new position as its fixed reference.
                holder = Cluster::ClusterWithRefMercXY(*m, {self});
                list.push_back(holder);
            }
        }

        // When the pin has no new position, holder is null, so the pin is only taken out.
        if (oldCluster && oldCluster != holder) {
            if (!takeOut(*oldCluster, pin)) {
                GeoLogger::warn(geoFormat(
                    "ItemizedOverlay changePinPos zoom %d oldCluster do not contain pin", i));
                continue;
            }
            // The old key is looked up again because the operator[] insert above can rehash the
            // map and invalidate the earlier iterator.
            auto it = slot->find(*oldKey);
            if (it != slot->end()) dropFromList(*slot, *oldKey, it->second, oldCluster);
        }
    }
}
