// The map view's named overlays and shapes, and taps on pins: which cluster's front pin lies
// under a tap point, seen through the camera's rotation and tilt and the pin's own orientation.
#include <random>

#include "render/geo_config.h"
#include "render/geo_map_view.h"
#include "render/geo_overlay.h"
#include "render/geo_pin.h"
#include "render/geo_shape.h"

namespace {

// The choice of start overlay, start cluster and pin is uniform and otherwise free.
size_t randomBelow(size_t n) {
    // One engine is seeded on first use and shared by every call. For n of 0 the result is 0.
    static std::minstd_rand engine{std::random_device{}()};
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(engine);
}

}  // namespace

// Null overlays are dropped with a warning. The name check and the append both run under
// drawingLock, so a duplicate cannot slip in between them, and a duplicate name throws
// GeoException.
void GeoMapView::addOverlay(const std::shared_ptr<GeoOverlay>& overlay) {
    if (!overlay) {
        GeoLogger::warn("MapView addOverlay nil");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    if (getOverlayByName(overlay->name())) {
        throw GeoException("DuplicateOverlayName", "Duplicate overlay name");
    }
    overlays.push_back(overlay);
}

std::shared_ptr<GeoOverlay> GeoMapView::getOverlayByName(const std::string& name) const {
    for (const auto& overlay : overlays) {
        if (overlay && overlay->name() == name) return overlay;
    }
    return nullptr;
}

// Unlike addOverlay, a null shape is ignored without a warning.
void GeoMapView::addShape(const std::shared_ptr<GeoShape>& shape) {
    if (!shape) return;
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    if (getShapeByName(shape->name())) {
        throw GeoException("DuplicateShapeName", "Duplicate shape name");
    }
    shapes.push_back(shape);
}

std::shared_ptr<GeoShape> GeoMapView::getShapeByName(const std::string& name) const {
    for (const auto& shape : shapes) {
        if (shape && shape->name() == name) return shape;
    }
    return nullptr;
}

// Only the first shape with the name is removed and returned. Null is returned when no shape
// matches.
std::shared_ptr<GeoShape> GeoMapView::removeShapeByName(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    for (auto it = shapes.begin(); it != shapes.end(); ++it) {
        if (*it && (*it)->name() == name) {
            auto shape = *it;
            shapes.erase(it);
            return shape;
        }
    }
    return nullptr;
}

// Clearing the shapes also releases the polyline textures.
void GeoMapView::removeShapes() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    shapes.clear();
    GeoPolyline::deleteTextures();
}

// Hides every pin of every overlay, then asks for a new frame so the change shows.
void GeoMapView::hideOverlays() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    for (const auto& overlay : overlays) {
        for (int32_t i = 0; overlay && i < overlay->size(); ++i) {
            if (auto pin = overlay->getAtIndex(i)) pin->setVisible(false);
        }
    }
    resumeView();
}

void GeoMapView::showOverlays() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    for (const auto& overlay : overlays) {
        for (int32_t i = 0; overlay && i < overlay->size(); ++i) {
            if (auto pin = overlay->getAtIndex(i)) pin->setVisible(true);
        }
    }
    resumeView();
}

// Searches the visible clusters in the tiles touched by a 100-unit circle around mc at the tile
// zoom. The search starts at a random cluster and wraps round. It returns the first cluster whose
// front pin, its first drawable one, has an icon containing the tap.
std::optional<std::vector<std::shared_ptr<GeoPin>>> GeoMapView::snapToOverlay(
    GeoOverlay& overlay, const GeoXYDouble& mc, float px, float py) {
    const int32_t z = centerXYZ.z;
    const auto clusters = overlay.getVisiblePinsAtZ(z, GeoUtil::getTouchTilesAtMerc(mc, z, 100.0));
    if (clusters.empty()) return std::nullopt;
    const double W = displaySize.x, H = displaySize.y;
    const double s = mapMode.scale(), nearZ = mapMode.nearZ, middleZ = mapMode.middleZ;
    const double cX = mapMode.cosX(), sX = mapMode.sinX(), cZ = mapMode.cosZ(), sZ = mapMode.sinZ();
    const double Zr = middleZ / nearZ;
    const size_t start = randomBelow(clusters.size());
    for (size_t i = 0; i < clusters.size(); ++i) {
        const auto& cluster = clusters[(start + i) % clusters.size()];
        if (cluster.empty()) {
            GeoLogger::warn("ItemizedOverlay onSnapToItem cluster is empty");
            continue;
        }
        std::shared_ptr<GeoPin> front;
        for (const auto& pin : cluster) {
            if (pin && pin->drawable()) {
                front = pin;
                break;
            }
        }
        if (!front) continue;
        // The tap traced back through the camera onto the plane of the pin's icon.
        const GeoXYFloat conv = mercXYToScreenXYConv(*front->mercXY(), 13);
        // o and v are offsets from the screen centre. B and C turn them by the map rotation and
        // scale. Bz is the depth after the tilt.
        const double o = conv.x - W / 2, v = conv.y - H / 2;
        const double B = s * (sZ * o + cZ * v), C = s * (cZ * o - sZ * v);
        const double Bz = middleZ + sX * B, E = cX * B;
        const GeoRotationTilt& rt = *front->rotationTilt();
        double ct = rt.cosT(), st = rt.sinT();
        // A tilt relative to the camera (1) adds the camera's tilt through the angle-sum formulas.
        // The rotation below is handled the same way.
        if (rt.tiltRelativeTo() == 1) {
            const double c = ct * cX - st * sX, sn = st * cX + ct * sX;
            ct = c;
            st = sn;
        }
        double cr = rt.cosR(), sr = rt.sinR();
        if (rt.rotateRelativeTo() == 1) {
            const double c = cr * cZ - sr * sZ, sn = sr * cZ + cr * sZ;
            cr = c;
            sr = sn;
        }
        const double Y = py - H / 2;
        // The tap row is intersected with the pin's tilted plane to give y1, and x1 follows from
        // the depth at that point. The rotation then undoes the pin's rotation, and dividing by Zr
        // gives icon units.
        const double y1 = (Bz * Y - E * nearZ) / (ct * nearZ - st * Y);
        const double x1 = (px - W / 2) * (Bz + st * y1) / nearZ - C;
        const double x = (sr * y1 + cr * x1) / Zr, y = (cr * y1 - sr * x1) / Zr;
        if (front->icon()->contains(static_cast<float>(x), static_cast<float>(y))) return cluster;
    }
    return std::nullopt;
}

// The lock is held only while searching. The overlays are tried from a random start, and the first
// one that yields a cluster wins.
bool GeoMapView::tapOverlaysAt(const GeoXYDouble& mc, GeoXYFloat p) {
    std::optional<std::vector<std::shared_ptr<GeoPin>>> cluster;
    {
        std::lock_guard<std::recursive_mutex> lock(drawingLock);
        const size_t count = overlays.size();
        const size_t start = randomBelow(count);
        for (size_t i = 0; i < count && !cluster; ++i) {
            const auto& overlay = overlays[(start + i) % count];
            if (overlay) cluster = snapToOverlay(*overlay, mc, p.x, p.y);
        }
    }
    if (!cluster) return false;
    if (cluster->empty()) GeoLogger::warn("MapView touchesEnded cluster empty");
    std::vector<std::shared_ptr<GeoPin>> pins;
    for (const auto& pin : *cluster) {
        if (pin && pin->drawable()) pins.push_back(pin);
    }
    // The tap counts as handled even when the cluster has no drawable pins.
    if (pins.empty()) return true;
    const auto owner = pins.front()->ownerOverlay();
    // In a clustering overlay with two or more drawable pins, the cluster listener gets all of
    // them. Otherwise one pin, chosen at random, gets a tap event; with a single pin, that pin is
    // chosen.
    if (owner && owner->clustering() && pins.size() > 1) {
        const auto& listener = owner->clusterTouchEventListener();
        if (listener && listener->callback()) listener->callback()(nullptr, pins);
    } else {
        pins[randomBelow(pins.size())]->executeEventListeners(GeoPin::kEventTap, std::any());
    }
    return true;
}
