// The map view: for now its camera (centre, zoom, rotation, tilt, conversions between positions,
// mercator pixels and the screen) and the declared places where the surface, the frame loop,
// gestures and overlays join it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "render/geo_map_mode.h"
#include "render/geo_position.h"
#include "render/geo_tile.h"
#include "render/geo_util.h"
#include "render/geo_xy.h"

class GeoMapView : public GeoEventSource {
public:
    // Event raised with the map's direction (radians, as a float) when a two-finger turn
    // rotates the map.
    static constexpr int32_t kEventRotate = 13;

    // Whether a centre (mercator pixels at a tile zoom) lies in the service area; the tile
    // engine adapter provides it. Without one every centre is accepted.
    using ServiceAreaCheck = std::function<bool(const GeoXYDouble& centerXY, int32_t zoom)>;

    GeoMapView();
    virtual ~GeoMapView() = default;
    GeoMapView(const GeoMapView&) = delete;
    GeoMapView& operator=(const GeoMapView&) = delete;

    // --- Conversions (main thread) ---
    // A point in points to pixels.
    GeoXYFloat convPoint(GeoXYFloat point) const;
    // Screen point (as seen, rotated and tilted) to the point on the flat, unrotated map plane.
    GeoXYFloat screenXYToScreenXYConv(float x, float y) const;
    GeoXYFloat positionToScreenXY(const GeoPosition& pos) const;
    GeoPosition screenXYToPos(GeoXYFloat p) const;
    GeoXYFloat positionToScreenXYConv(const GeoPosition& pos) const;
    GeoPosition screenXYConvToPos(float x, float y) const;
    GeoXYDouble screenXYConvToMercXY(float convX, float convY, float zoom) const;
    GeoXYFloat mercXYToScreenXYConv(const GeoXYDouble& p, float zoom) const;
    std::optional<GeoPosition> getCenterPosition() const;
    double direction() const;  // the rotation in radians
    float zRotation() const { return mapMode.zRotation(); }
    float xRotation() const { return mapMode.xRotation(); }

    // --- Motion (main thread, under drawingLock) ---
    // A pan by screen-plane pixels measured at zoom zoomLevelOfDelta.
    void moveViewX(float dx, float dy, float zoomLevelOfDelta);
    // Zooms keeping the map point under the conv point `center` where it is.
    void zoomViewTo(float zl, GeoXYFloat center);
    // Adopts a tile grid: centre, centre tile and the sub-tile offset.
    void renderMap(const GeoTileGridResponse& response);
    int32_t getQXZoomLevelByGeoLevel(int32_t i) const;

    // --- Rotation and tilt ---
    void rotateX(float d);
    void rotateZFromOld(GeoXYFloat u, GeoXYFloat v);
    void rotateXToDegree(float x);
    void rotateZToDegree(float r, float rotationTime);
    void rotateZToDegree(float r) { rotateZToDegree(r, 0.5f); }
    // Called by the frame loop each frame while an easing runs.
    void whenXRotating(bool& rotating, bool& justDone);
    void whenZRotating(bool& rotating, bool& justDone);

    // Re-runs the camera for a new drawable size (depth first, then the footprint).
    void configureCamera(GeoXYInteger size);

    // --- Joints for the parts built on top of the camera ---
    // Asks for frames again (the frame loop resumes its display link).
    void resumeView();
    // Seconds on the run loop's clock.
    double now() const;

    // --- State ---
    GeoMapMode mapMode;
    GeoXYInteger displaySize{0, 0};
    std::vector<std::shared_ptr<GeoMapLayer>> mapLayers;
    GeoXYZ centerXYZ{0, 0, 0};
    std::optional<GeoXYDouble> centerXY;
    GeoXYFloat centerDelta{0, 0};
    GeoXYInteger panDirection{1, 1};
    float zoomLevel = 15;
    bool zooming = false;
    bool isZoom = false;
    double fadingStartTime = 0;
    float lastXRotation = 0;
    float lastZRotation = 0;
    // Guards the camera, the animation records, the tile records and the label lists; the
    // main thread holds it for a whole frame, so it is re-entrant.
    mutable std::recursive_mutex drawingLock;
    ServiceAreaCheck isInChina;
    std::function<void()> resumeHandler;  // set by the frame loop
    unsigned resumeCount = 0;

private:
    bool acceptsCentre(const GeoXYDouble& s, int32_t z) const {
        return !isInChina || isInChina(s, z);
    }
    // How far y may move by e from y without passing +-bound (the pan's vertical limit).
    static double clampDeltaY(double y, double e, double bound);
};
