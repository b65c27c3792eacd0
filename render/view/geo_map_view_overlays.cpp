// The map view's overlays and shapes: their registries, the frame's shapes and pins passes
// (route lines, then the pins of the drawn tiles with their icon textures) and taps on pins.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>

#include "render/base/geo_config.h"
#include "render/tiles/geo_image_util.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_shape.h"

namespace {

// Texture corners for a four-vertex triangle strip, paired in order with the left-top,
// left-bottom, right-top and right-bottom vertices built in drawOverlayItemOpenGL, so the whole
// texture covers the quad.
constexpr GLbyte kIconTexCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};

// Which overlay, cluster and pin a tap tries first follows no order the user could rely on.
size_t randomBelow(size_t n) {
    // The fixed seed makes the sequence of choices repeat from run to run. The one generator is
    // shared by every caller, and n of 0 yields 0 rather than a modulo by zero.
    static std::minstd_rand rng(20240611u);
    return n == 0 ? 0 : static_cast<size_t>(rng()) % n;
}

}  // namespace

// A null overlay is logged and dropped. A name already registered throws before anything is added,
// so names in overlays stay unique.
void GeoMapView::addOverlay(const std::shared_ptr<GeoOverlay>& overlay) {
    if (!overlay) {
        GeoLogger::warn("MapView addOverlay nil");
        return;
    }
    if (getOverlayByName(overlay->name())) {
        throw GeoException("DuplicateOverlayName", "Duplicate overlay name");
    }
    overlays.push_back(overlay);
}

// Linear scan that returns the first overlay with that name, skipping null entries; nullptr when
// none matches.
std::shared_ptr<GeoOverlay> GeoMapView::getOverlayByName(const std::string& name) const {
    for (const auto& overlay : overlays) {
        if (overlay && overlay->name() == name) return overlay;
    }
    return nullptr;
}

// Unlike addOverlay, a null shape is ignored without a log; a duplicate name still throws before
// the push.
void GeoMapView::addShape(const std::shared_ptr<GeoShape>& shape) {
    if (!shape) return;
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

// Only the first shape with that name is erased. The returned pointer keeps it alive for the
// caller; nullptr when none matched.
std::shared_ptr<GeoShape> GeoMapView::removeShapeByName(const std::string& name) {
    for (auto it = shapes.begin(); it != shapes.end(); ++it) {
        if (*it && (*it)->name() == name) {
            auto shape = *it;
            shapes.erase(it);
            return shape;
        }
    }
    return nullptr;
}

void GeoMapView::removeShapes() {
    shapes.clear();
    // The texture belongs to the view's context; without one (or before its GL set-up) there
    // is nothing to delete.
    if (context_) GeoPolyline::deleteTextures();
}

// Takes the pin clusters visible at the current zoom in the touch tiles around the tapped point.
// Starting from a random cluster and wrapping round, it tests each non-empty cluster's first
// drawable pin by mapping the tap pixel into that pin's icon plane. The first hit returns the
// whole cluster; nullopt when nothing is hit.
std::optional<std::vector<std::shared_ptr<GeoPin>>> GeoMapView::snapToOverlay(
    GeoOverlay& overlay, const GeoXYDouble& merc, float px, float py) {
    const int32_t z = centerXYZ.z;
    const auto clusters = overlay.getVisiblePinsAtZ(z, GeoUtil::getTouchTilesAtMerc(merc, z, 100.0));
    if (clusters.empty()) return std::nullopt;
    const double scale = mapMode.scale(), nearZ = mapMode.nearZ, middleZ = mapMode.middleZ;
    const double cX = mapMode.cosX(), sX = mapMode.sinX(), cZ = mapMode.cosZ(),
                 sZ = mapMode.sinZ();
    const double W = displaySize.x, H = displaySize.y, Zr = middleZ / nearZ;
    const size_t start = randomBelow(clusters.size());
    for (size_t n = 0; n < clusters.size(); ++n) {
        const auto& cluster = clusters[(start + n) % clusters.size()];
        if (cluster.empty()) {
            GeoLogger::warn("ItemizedOverlay onSnapToItem cluster is empty");
            continue;
        }
        auto first = std::find_if(cluster.begin(), cluster.end(),
                                  [](const std::shared_ptr<GeoPin>& p) { return p->drawable(); });
        if (first == cluster.end()) continue;
        const GeoPin& pin = **first;
        // The pin is projected at zoom 13, the same base that drawAllOverlaysAtX scales from with
        // k.
        const GeoXYFloat conv = mercXYToScreenXYConv(*pin.mercXY(), 13);
        // The pin's offset from the screen centre is rotated by the map's Z angle and scaled to
        // get B and C, then tilted by the map's X angle to give its depth Bz and height E.
        const double o = conv.x - W / 2, v = conv.y - H / 2;
        const double B = scale * (sZ * o + cZ * v), C = scale * (cZ * o - sZ * v);
        const double Bz = middleZ + sX * B, E = cX * B;
        const GeoRotationTilt& rt = *pin.rotationTilt();
        double ct = rt.cosT(), st = rt.sinT(), cr = rt.cosR(), sr = rt.sinR();
        // Relative to the map, the pin's angle and the map's angle are added, using cos(a+b) = cos
        // a cos b - sin a sin b and sin(a+b) = sin a cos b + cos a sin b.
        if (rt.tiltRelativeTo() == 1) {
            ct = rt.cosT() * cX - rt.sinT() * sX;
            st = rt.sinT() * cX + rt.cosT() * sX;
        }
        if (rt.rotateRelativeTo() == 1) {
            cr = rt.cosR() * cZ - rt.sinR() * sZ;
            sr = rt.sinR() * cZ + rt.cosR() * sZ;
        }
        // Inverts the perspective: it solves for y1 in the pin's tilted plane from the screen row,
        // then x1 from the column at that depth, and undoes the pin's rotation and the
        // middleZ/nearZ ratio to get icon-local x and y.
        const double Y = py - H / 2;
        const double y1 = (Bz * Y - E * nearZ) / (ct * nearZ - st * Y);
        const double x1 = (px - W / 2) * (Bz + st * y1) / nearZ - C;
        const double x = (sr * y1 + cr * x1) / Zr, y = (cr * y1 - sr * x1) / Zr;
        if (pin.icon()->contains(static_cast<float>(x), static_cast<float>(y))) return cluster;
    }
    return std::nullopt;
}

// The overlays are snapped under drawingLock, starting from a random one, and the first hit
// cluster wins. Listeners then run after the lock is released. The result is true whenever a
// cluster was hit, even if none of its pins is drawable.
bool GeoMapView::tapOnOverlays(const GeoXYDouble& merc, GeoXYFloat pixel) {
    if (overlays.empty()) return false;
    std::optional<std::vector<std::shared_ptr<GeoPin>>> cluster;
    {
        std::lock_guard<std::recursive_mutex> lock(drawingLock);
        const auto held = overlays;  // a listener may change the list
        const size_t start = randomBelow(held.size());
        for (size_t i = 0; i < held.size() && !cluster; ++i) {
            if (auto& overlay = held[(start + i) % held.size()]) {
                cluster = snapToOverlay(*overlay, merc, pixel.x, pixel.y);
            }
        }
    }
    if (!cluster) return false;
    if (cluster->empty()) GeoLogger::warn("MapView touchesEnded cluster empty");
    std::vector<std::shared_ptr<GeoPin>> pins;
    for (const auto& pin : *cluster) {
        if (pin->drawable()) pins.push_back(pin);
    }
    if (!pins.empty()) {
        auto owner = pins.front()->ownerOverlay();
        // The owner is taken from the first drawable pin. A clustering owner with two or more pins
        // gets its cluster listener called with null and the pins. Otherwise one pin, picked at
        // random, receives the tap.
        if (owner && owner->clustering() && pins.size() > 1) {
            const auto listener = owner->clusterTouchEventListener();
            if (listener && listener->callback()) listener->callback()(nullptr, pins);
        } else {
            pins[randomBelow(pins.size())]->executeEventListeners(GeoPin::kEventTap, std::any());
        }
    }
    return true;
}

// Only visible GeoPolyline shapes with at least one position are rendered; other shape types are
// passed over.
void GeoMapView::drawAllShapesAtX(double topLeftX, double topLeftY) {
    const int32_t z = centerXYZ.z;
    for (const auto& shape : shapes) {
        if (!shape || !shape->visible()) continue;
        if (auto* line = dynamic_cast<GeoPolyline*>(shape.get())) {
            if (!line->positions().empty()) line->renderGL({topLeftX, topLeftY}, zoomLevel, z);
        }
    }
}

// stable_sort keeps the incoming order among equal drawOrder values. For example, drawOrder 2, 1a,
// 1b becomes 1a, 1b, 2, so lower orders are drawn first.
std::vector<std::shared_ptr<GeoPin>> GeoMapView::getSortedPins(
    std::vector<std::shared_ptr<GeoPin>> pins) {
    std::stable_sort(pins.begin(), pins.end(),
                     [](const std::shared_ptr<GeoPin>& a, const std::shared_ptr<GeoPin>& b) {
                         return a->drawOrder() < b->drawOrder();
                     });
    return pins;
}

// Sets up blending and the vertex and texture-coordinate arrays once for all pins. Blending is
// disabled at the end while the client states stay enabled. The return value is true if any drawn
// pin is still animating.
bool GeoMapView::drawAllOverlaysAtX(double topLeftX, double topLeftY) {
    bool pinAnimating = false;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Scale relative to zoom 13. For example, zoomLevel 15 gives k = 4 and zoomLevel 12 gives 0.5.
    const double k = std::pow(2.0, zoomLevel - 13);
    for (const auto& overlay : overlays) {
        if (!overlay) continue;
        const auto clusters = overlay->getVisiblePinsAtZ(centerXYZ.z, drawingTiles);
        std::vector<std::shared_ptr<GeoPin>> pins;
        // Clusters are gathered in reverse, so after the stable sort, pins with the same drawOrder
        // follow that reversed cluster order.
        for (auto it = clusters.rbegin(); it != clusters.rend(); ++it) {
            for (const auto& pin : *it) {
                if (pin->drawable()) pins.push_back(pin);
            }
        }
        for (const auto& pin : getSortedPins(std::move(pins))) {
            // The push/pop pair keeps each pin's transform from leaking into the next pin.
            glPushMatrix();
            if (pin->drawPinWithScale(k, topLeftX, topLeftY, mapMode)) {
                // Any pin still animating keeps the frames coming, not only the last one drawn.
                pinAnimating = pinAnimating || pin->animating();
            } else {
                // When drawPinWithScale returns false, the pin's placement transform is applied
                // instead.
                pin->placement(k, topLeftX, topLeftY, mapMode).apply();
            }
            // Drawn at the origin because the transform on the stack already positions the pin.
            drawOverlayItemOpenGL(*pin, 0, 0);
            glPopMatrix();
        }
    }
    glDisable(GL_BLEND);
    return pinAnimating;
}

// Draws the icon as a textured quad, with its texture made once and cached in iconPool keyed by
// the icon. It returns without drawing if the icon or the pool is missing, or if the texture
// cannot be made.
void GeoMapView::drawOverlayItemOpenGL(const GeoPin& pin, float x, float y) {
    const auto& icon = pin.icon();
    if (!icon || !iconPool) return;
    const GeoXYInteger pow2{GeoUtil::getPower2(icon->size.x), GeoUtil::getPower2(icon->size.y)};
    GLuint tex = iconPool->objectForKey(*icon).value_or(0);
    // Zero means the icon has no cached texture yet.
    if (tex == 0) {
        tex = GeoImageUtil::newLinearTexture();
        if (tex == 0) return;
        bool filled = false;
        try {
            filled = GeoImageUtil::image2Texture(icon->image.get(), tex, 0, icon->size, pow2);
        } catch (const std::exception&) {
            // On an exception or a failed fill, the new texture is deleted and nothing is cached,
            // so the next frame tries again.
            glDeleteTextures(1, &tex);
            GeoLogger::warn(geoFormat("MapView drawOverlayItemOpenGL texture exception:%u", tex));
            return;
        }
        if (!filled) {
            glDeleteTextures(1, &tex);
            GeoLogger::warn(geoFormat("MapView drawOverlayItemOpenGL texture failed:%u", tex));
            return;
        }
        iconPool->setObject(tex, *icon);
    }
    // The offset moves the icon's anchor onto (x, y). For example, offset (16, 32) and pow2 (32,
    // 64) at the origin give left -16, top -32, right 16, bottom 32.
    const float left = x - static_cast<float>(icon->offset.x);
    const float top = y - static_cast<float>(icon->offset.y);
    const float right = left + static_cast<float>(pow2.x);
    const float bottom = top + static_cast<float>(pow2.y);
    // The vertex order matches kIconTexCoords corner for corner.
    const GLfloat v[8] = {left, top, left, bottom, right, top, right, bottom};
    glBindTexture(GL_TEXTURE_2D, tex);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_BYTE, 0, kIconTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
