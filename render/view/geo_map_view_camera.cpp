/*
 * Maps between geographic positions, Mercator pixels, a flat untilted screen plane and the tilted,
 * rotated screen, and moves the camera by panning, zooming and eased rotation. The shared state is
 * the centre in Mercator pixels at grid level centerXYZ.z (centerXY), the centre tile index
 * (centerXYZ) with its sub-tile pixel offset (centerDelta), the fractional display level zoomLevel
 * and the rotations held in mapMode. Methods that change this state hold drawingLock.
 * rotateXToDegree and rotateZToDegree only set a target angle and an end time. The frame loop then
 * calls whenXRotating and whenZRotating once per frame to step the angle towards that target.
 */
#include <algorithm>
#include <cmath>

#include "kit/gl/display_link.h"
#include "kit/gl/gl_context.h"
#include "kit/gl/gl_drawable.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/view/geo_info_window.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_grid.h"
#include "render/labels/qx_scale_view.h"
#include "render/tiles/qx_tile_info.h"

namespace {

// Degrees-to-radians factor: direction() multiplies by it, and rotateZFromOld divides by it to
// turn asin's radians back into degrees.
constexpr double kDegrees = M_PI / 180;

// An angle difference brought into [-180, 180].
double shortestTurn(double g) {
    while (g > 180) g -= 360;
    while (g < -180) g += 360;
    return g;
}

}  // namespace

GeoMapView::GeoMapView() {
    // The view always starts with one visible layer built from property instance 0, so the frame
    // and request loops have a layer to walk.
    auto layer = std::make_shared<GeoMapLayer>(GeoMapLayerProperty::getInstance(0));
    layer->visible = true;
    mapLayers.push_back(layer);
}

// Every animation end time and fade start is measured on this one clock.
double GeoMapView::now() const { return kit::RunLoop::main().now(); }

void GeoMapView::resumeView() {
    ++resumeCount;
    if (resumeHandler) resumeHandler();
}

// Holding the lock keeps a frame from drawing with a size that mapMode has not yet taken in.
void GeoMapView::configureCamera(GeoXYInteger size) {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    displaySize = size;
    mapMode.configViewDepth(size);
    mapMode.configViewSize(size);
}

GeoXYFloat GeoMapView::convPoint(GeoXYFloat point) const {
    return {point.x * g_scale, point.y * g_scale};
}

// b scales a point given at level zoom to the display level, and d does the same for the centre at
// grid level centerXYZ.z. The y axis is flipped because Mercator y grows upward. Example: with
// zoomLevel = zoom = z = 13, a point 10 px east of the centre lands at halfW + 10. A missing
// centre counts as (0,0).
GeoXYFloat GeoMapView::mercXYToScreenXYConv(const GeoXYDouble& p, float zoom) const {
    const GeoXYDouble c = centerXY.value_or(GeoXYDouble{0, 0});
    const double b = std::pow(2.0, static_cast<double>(zoomLevel) - zoom);
    const double d = std::pow(2.0, static_cast<double>(zoomLevel) - centerXYZ.z);
    const int32_t halfW = displaySize.x / 2, halfH = displaySize.y / 2;
    return {static_cast<float>(b * p.x - d * c.x + halfW),
            static_cast<float>(d * c.y + halfH - b * p.y)};
}

// Exact inverse of mercXYToScreenXYConv: e lifts the centre to the display level, and k = 1/b
// takes the result back down to the requested level.
GeoXYDouble GeoMapView::screenXYConvToMercXY(float x, float y, float zoom) const {
    const GeoXYDouble c = centerXY.value_or(GeoXYDouble{0, 0});
    const double e = std::pow(2.0, static_cast<double>(zoomLevel) - centerXYZ.z);
    const double k = std::pow(2.0, static_cast<double>(zoom) - zoomLevel);
    const int32_t halfW = displaySize.x / 2, halfH = displaySize.y / 2;
    return {(e * c.x - halfW + x) * k, (e * c.y + halfH - y) * k};
}

GeoXYFloat GeoMapView::positionToScreenXYConv(const GeoPosition& pos) const {
    // Positions pass through level-13 Mercator pixels; screenXYConvToPos uses the same level, so
    // the two conversions undo each other.
    return mercXYToScreenXYConv(GeoUtil::posToMercPix(pos, 13), 13);
}

GeoPosition GeoMapView::screenXYConvToPos(float x, float y) const {
    return GeoUtil::mercPixToPos(screenXYConvToMercXY(x, y, 13), 13);
}

// Undoes the perspective in positionToScreenXY: f solves the forward y formula for the rotated
// vertical offset, g then solves the x formula, and the final step rotates back by the z angle.
// With no tilt and no turn, the point is returned unchanged.
GeoXYFloat GeoMapView::screenXYToScreenXYConv(float x, float y) const {
    if (mapMode.zRotation() == 0 && mapMode.xRotation() == 0) return {x, y};
    const double W2 = displaySize.x / 2, H2 = displaySize.y / 2;
    const double A = y - H2, B = x - W2;
    const double n = mapMode.nearZ, m = mapMode.middleZ, s = mapMode.scale();
    const double f = m * A / (mapMode.cosX() * s * n - mapMode.sinX() * s * A);
    const double g = (B * m + mapMode.sinX() * f * s * B) / (n * s);
    return {static_cast<float>(W2 + f * mapMode.sinZ() + g * mapMode.cosZ()),
            static_cast<float>(f * mapMode.cosZ() - g * mapMode.sinZ() + H2)};
}

// Applies the z rotation to the flat offset from the screen centre, then scale and perspective: A
// is the rotated vertical offset, and sinX·A·s moves it in depth relative to middleZ before the
// division by depth.
GeoXYFloat GeoMapView::positionToScreenXY(const GeoPosition& pos) const {
    const GeoXYFloat c = positionToScreenXYConv(pos);
    const double W2 = displaySize.x / 2, H2 = displaySize.y / 2;
    const double a = c.x - W2, b = c.y - H2;
    const double cz = mapMode.cosZ(), sz = mapMode.sinZ(), cx = mapMode.cosX(),
                 sx = mapMode.sinX(), s = mapMode.scale();
    const double n = mapMode.nearZ, m = mapMode.middleZ;
    const double A = sz * a + cz * b;
    return {static_cast<float>(s * (cz * a - sz * b) * n / (m + sx * A * s) + W2),
            static_cast<float>(cx * s * A * n / (m + sx * s * A) + H2)};
}

GeoPosition GeoMapView::screenXYToPos(GeoXYFloat p) const {
    const GeoXYFloat c = screenXYToScreenXYConv(p.x, p.y);
    return screenXYConvToPos(c.x, c.y);
}

// Empty until a tile grid response or another caller has set centerXY.
std::optional<GeoPosition> GeoMapView::getCenterPosition() const {
    if (!centerXY) return std::nullopt;
    return GeoUtil::mercPixToPos(*centerXY, static_cast<float>(centerXYZ.z));
}

double GeoMapView::direction() const { return mapMode.zRotation() * kDegrees; }

// Limits a y step so y stays within [-bound, bound]. Example: y=90, e=20, bound=100 gives 10; y
// already at 100 gives 0; e=0 passes through as 0.
double GeoMapView::clampDeltaY(double y, double e, double bound) {
    if (e > 0) {
        if (y >= bound) return 0;
        if (y + e > bound) return bound - y;
    } else if (e < 0) {
        if (y <= -bound) return 0;
        if (y + e < -bound) return -bound - y;
    }
    return e;
}

// Ignored while a zoom is in progress, before a centre exists, for a zero move, or for non-finite
// input. d converts a delta given at zoomLevelOfDelta into pixels at the grid level.
void GeoMapView::moveViewX(float dx, float dy, float zoomLevelOfDelta) {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    if (zooming || !centerXY || (dx == 0 && dy == 0)) return;
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(zoomLevelOfDelta)) return;
    const int32_t z = centerXYZ.z;
    const double d = std::pow(2.0, z - static_cast<double>(zoomLevelOfDelta));
    GeoXYDouble s = *centerXY;
    // x wraps round the world, while y is clamped instead.
    s.x = GeoUtil::mercXMod(s.x - dx * d, z);
    const double bound = GeoUtil::worldWidth(z);
    const double e = clampDeltaY(s.y, dy * d, bound);
    s.y += e;
    // The whole move is dropped if it yields a non-finite centre or acceptsCentre refuses it.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !acceptsCentre(s, z)) return;
    centerXY = s;
    centerDelta.x += static_cast<float>(dx * d);
    centerDelta.y += static_cast<float>(e);
    const float tile = static_cast<float>(TILE_SIZE);
    // Once the accumulated offset passes one tile on either axis, whole tiles move into the tile
    // index. Example: 1.6 tiles rounds to 2 and leaves -0.4 tiles. panDirection records the sign
    // of that change, counting zero as positive, and drawFrame uses it to order tile requests.
    if (std::fabs(centerDelta.x) > tile || std::fabs(centerDelta.y) > tile) {
        const int32_t i = geoClampToInt32(std::round(centerDelta.x / tile));
        const int32_t j = geoClampToInt32(std::round(centerDelta.y / tile));
        centerXYZ.x = GeoUtil::indexXMod(centerXYZ.x - i, z);
        centerXYZ.y += j;
        centerDelta.x -= static_cast<float>(i) * tile;
        centerDelta.y -= static_cast<float>(j) * tile;
        panDirection = {i < 0 ? -1 : 1, j < 0 ? -1 : 1};
    }
}

// Only level 9 is remapped: to 8 when the display is above 9 and to 10 otherwise. Every other
// level passes through unchanged.
int32_t GeoMapView::getQXZoomLevelByGeoLevel(int32_t i) const {
    if (i != 9) return i;
    return zoomLevel > 9 ? 8 : 10;
}

void GeoMapView::renderMap(const GeoTileGridResponse& response) {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    centerXY = response.centerXY;
    centerXYZ = response.centerXYZ;
    centerDelta = response.fixedGridPixelOffset;
    // Each layer counts as having drawn nothing of the new grid until the next frame measures its
    // coverage; zoomViewTo reads this figure.
    for (auto& layer : mapLayers) layer->mainLayerDrawPercent = 0;
}

void GeoMapView::zoomViewTo(float zl, GeoXYFloat c) {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // zooming blocks nested calls. The range test also rejects NaN, and a call to the current
    // level does nothing.
    if (zooming || zl == zoomLevel || !(zl >= MIN_ZOOMLEVEL && zl <= MAX_ZOOMLEVEL)) return;
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    zooming = true;
    isZoom = true;
    try {
        const int32_t z = centerXYZ.z;
        const int32_t halfW = displaySize.x / 2, halfH = displaySize.y / 2;
        // Shifts the centre so the point under c stays fixed on screen. Example: from level 12 to
        // 13 on a level-13 grid, M=2 and N=1, so a focus 100 px right of centre moves the centre
        // 100 px right. y is negated because Mercator y grows upward.
        if (centerXY && (c.x != halfW || c.y != halfH)) {
            const double M = std::pow(2.0, static_cast<double>(zl) - zoomLevel);
            const double N = std::pow(2.0, z - static_cast<double>(zl));
            const double F = N * (M - 1) * (c.x - halfW);
            const double G = N * (M - 1) * (c.y - halfH);
            GeoXYDouble s = *centerXY;
            s.x = GeoUtil::mercXMod(s.x + F, z);
            const double E = clampDeltaY(s.y, -G, GeoUtil::worldWidth(z));
            s.y += E;
            if (acceptsCentre(s, z)) {
                centerXY = s;
                centerDelta.x -= static_cast<float>(F);
                centerDelta.y += static_cast<float>(E);
            }
        }
        zoomLevel = zl;
        // A new grid is fetched only once the rounded level lies more than half a level from the
        // grid. Example: grid 13 at zoom 13.6 gives level 14, while 13.5 does not trigger a fetch.
        if (centerXY && (zl > z + 0.5f || zl < z - 0.5f)) {
            const int32_t l = getQXZoomLevelByGeoLevel(static_cast<int32_t>(std::lround(zl)));
            if (l >= MIN_ZOOMLEVEL && l <= MAX_ZOOMLEVEL) {
                for (auto& layer : mapLayers) {
                    if (!layer->visible) continue;
                    const int32_t Lz = layer->centerXYZ.z;
                    double I = 1, H = 1;
                    if (Lz < l) {
                        I = std::pow(0.8, l - Lz);
                        H = z < l ? std::pow(0.8, l - z) : 1;
                    }
                    // A layer keeps its earlier fallback snapshot when its main grid drew under
                    // 40% and the snapshot's coverage beats it. Each weight shrinks by 0.8 per
                    // level the snapshot or grid lies below l. Otherwise the current grid becomes
                    // the layer's new snapshot.
                    const bool keep = layer->mainLayerDrawPercent < 0.4f && layer->centerXY &&
                                      H * layer->mainLayerDrawPercent <
                                          I * layer->zoomLayerDrawPercent;
                    if (!keep) {
                        layer->centerXY = *centerXY;
                        layer->centerXYZ = centerXYZ;
                        layer->centerDelta = centerDelta;
                        layer->zoomLayerDrawPercent = layer->mainLayerDrawPercent;
                        layer->mainLayerDrawPercent = 0;
                    }
                }
                const double f = std::pow(2.0, l - z);
                // The centre is rescaled to level l by 2^(l-z) before the request, and the fade of
                // the new tiles starts now.
                renderMap(GeoUtil::handlePortrayMapRequest({centerXY->x * f, centerXY->y * f}, l));
                fadingStartTime = now();
            }
        }
    } catch (const GeoException& e) {
        GeoLogger::warn(geoFormat("MapView zoomViewTo exception name:%s,reason:%s", e.name.c_str(),
                                  e.reason.c_str()));
    }
    // Runs after a GeoException as well, so later zooms are not blocked by a failed one.
    zooming = false;
}

void GeoMapView::rotateX(float d) {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // Tilt is kept within -45 to 0 degrees.
    mapMode.setXRotation(std::clamp(mapMode.xRotation() + d, -45.0f, 0.0f), displaySize);
}

void GeoMapView::rotateZFromOld(GeoXYFloat u, GeoXYFloat v) {
    if ((u.x == 0 && u.y == 0) || (v.x == 0 && v.y == 0)) return;
    // For unit vectors the clamped cross product is the sine of the angle from u to v. Turns
    // larger than 30 degrees, or NaN, are logged and dropped.
    const double cross = std::clamp(static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x,
                                    -1.0, 1.0);
    const double a = std::asin(cross) / kDegrees;
    if (!(std::fabs(a) <= 30)) {
        GeoLogger::warn(geoFormat("MapView rotateZ asin abnormal:%f", a));
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(drawingLock);
        mapMode.setZRotation(static_cast<float>(mapMode.zRotation() + a), displaySize);
    }
    // Listeners run after the lock is released.
    executeEventListeners(kEventRotate, static_cast<float>(direction()));
}

void GeoMapView::rotateXToDegree(float x) {
    // The negated test also rejects NaN.
    if (!(x <= 0 && x >= -45)) {
        GeoLogger::warn(geoFormat("MapView rotateXToDegree:%f not in range 0 to %f",
                                  static_cast<double>(x), -45.0));
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    mapMode.xRotating = true;
    // A full 45-degree tilt takes 0.5 time units. Example: going from -45 to -22.5 takes 0.25.
    mapMode.xRotationEndTime = now() + std::fabs((x - mapMode.xRotation()) / -45.0) * 0.5;
    mapMode.xRotationEnd = x;
    resumeView();
}

void GeoMapView::rotateZToDegree(float r, float rotationTime) {
    if (!std::isfinite(r) || !std::isfinite(rotationTime)) return;
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    const float f = GeoMapMode::wrapDegrees(r);
    const double g = shortestTurn(static_cast<double>(f) - mapMode.zRotation());
    mapMode.zRotating = true;
    // A half turn takes rotationTime. Example: from 350 to 10 the short turn is 20 degrees, so it
    // takes rotationTime/9.
    mapMode.zRotationEndTime = now() + rotationTime * std::fabs(g / 180);
    mapMode.zRotationEnd = f;
    resumeView();
}

void GeoMapView::whenXRotating(bool& rotating, bool& justDone) {
    if (!mapMode.xRotating) return;
    const double t = now();
    float a;
    // Places the angle 90 degrees per unit of remaining time short of the target, on the side of
    // the current angle. It therefore moves linearly and lands on the target at the end time.
    if (t < mapMode.xRotationEndTime) {
        const double step = mapMode.xRotation() < mapMode.xRotationEnd ? 45 : -45;
        a = static_cast<float>(mapMode.xRotationEnd + step * (-2 * (mapMode.xRotationEndTime - t)));
        rotating = true;
    } else {
        a = mapMode.xRotationEnd;
        justDone = true;
    }
    // drawFrame compares this value with the final angle to decide whether the end event fires.
    lastXRotation = mapMode.xRotation();
    mapMode.setXRotation(a, displaySize);
    if (t >= mapMode.xRotationEndTime) mapMode.resetXEasing();
}

void GeoMapView::whenZRotating(bool& rotating, bool& justDone) {
    if (!mapMode.zRotating) return;
    const double t = now();
    float a;
    // Same scheme as the tilt, at 360 degrees per unit of remaining time, with the side taken from
    // the shortest turn.
    if (t < mapMode.zRotationEndTime) {
        const double g =
            shortestTurn(static_cast<double>(mapMode.zRotationEnd) - mapMode.zRotation());
        const double step = g > 0 ? 180 : -180;
        a = static_cast<float>(mapMode.zRotationEnd + step * (-2 * (mapMode.zRotationEndTime - t)));
        rotating = true;
    } else {
        a = mapMode.zRotationEnd;
        justDone = true;
    }
    lastZRotation = mapMode.zRotation();
    mapMode.setZRotation(a, displaySize);
    if (t >= mapMode.zRotationEndTime) mapMode.resetZEasing();
}
