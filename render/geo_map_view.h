// The map view: its camera (centre, zoom, rotation, tilt, conversions between positions,
// mercator pixels and the screen), its GL surface, the frame loop that draws the tile records
// and the render threads that make them; gestures and overlays join it at declared places.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "kit/ui/view.h"
#include "render/geo_dictionary.h"

#include "render/geo_map_mode.h"
#include "render/geo_position.h"
#include "render/geo_tile.h"
#include "render/geo_util.h"
#include "render/geo_xy.h"

class GeoInfoWindow;
class GeoTileThreadPool;
class qxGrid;
class qxLabel;
class qxLabelPass;
class qxScaleView;
class qxTileInfo;

namespace kit {
class DisplayLink;
class GLContext;
class GLDrawable;
class Image;
}  // namespace kit

class GeoMapView : public kit::View, public GeoEventSource {
public:
    // Event raised at the end of every drawn frame.
    static constexpr int32_t kEventMapRefreshed = 10;

    // A zoom animation by steps of the frame (set by the map view operations).
    struct ZoomingRecord {
        int32_t zoomToLevel = -1;
        double digitalZoomEndTime = 0;
        double speed = 0;  // zoom levels per second
        bool digitalZooming = false;
        GeoXYFloat zoomCenterXY{0, 0};
        std::shared_ptr<GeoEventListener> listener;
    };
    // A fling or a pan easing to a stop.
    struct EasingRecord {
        double TIME_SCALE = 0.033;
        double MAXIMUM_SPEED = 2000.0;
        double MINIMUM_SPEED_RATIO = 0.001;
        double CUTOFF_SPEED = 200.0;
        double decelerateRate = 0.85;
        double speed = 0;
        double startMoveTime = 0;
        float movedDistance = 0;
        bool actionStop = false;
        bool isPanning = false;
        std::optional<GeoPosition> targetPosition;
        GeoXYFloat direction{0, 0};
        std::shared_ptr<GeoEventListener> listener;
    };

    struct Options {
        // Pixels per point of the screen (becomes g_scale).
        float contentScale = 1;
        // Where the tile disk cache folder goes; no disk cache when empty.
        std::filesystem::path cachesFolder;
        // Render threads; false keeps the view to the tiles stored in it (benchmarks, tests).
        bool startThreads = true;
    };

    // Event raised with the map's direction (radians, as a float) when a two-finger turn
    // rotates the map.
    static constexpr int32_t kEventRotate = 13;

    // Whether a centre (mercator pixels at a tile zoom) lies in the service area; the tile
    // engine adapter provides it. Without one every centre is accepted.
    using ServiceAreaCheck = std::function<bool(const GeoXYDouble& centerXY, int32_t zoom)>;

    // A camera only: no surface, no caches, no threads.
    GeoMapView();
    // The full map view over a frame in points: surface, caches, camera and render threads.
    GeoMapView(const kit::Rect& frame, const Options& options);
    // Joins the render threads before the surface and the context go.
    ~GeoMapView() override;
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

    // --- Surface (main thread) ---
    // False when no GL context could be had (the view then only keeps its camera).
    bool hasSurface() const { return context_ != nullptr; }
    void createFramebuffer();
    void setFramebuffer();
    bool presentFramebuffer();
    void deleteFramebuffer();
    void setUseMultiSampling(bool on);
    bool useMultiSampling() const { return useMultiSampling_; }
    // A size change: the next frame makes the drawable at the new size.
    void layoutSubviews() override;
    int32_t getMinTileCacheCount() const;
    void configureTileGridWithWidth(int32_t width, int32_t height);
    void configureMapLayer();
    // The last presented picture, top row first.
    std::shared_ptr<kit::Image> captureView() const;
    // One pixel of the last frame as 0xAARRGGBB, (0, 0) top left.
    uint32_t pixelAt(int x, int y) const;
    int32_t framebufferWidth = 0;
    int32_t framebufferHeight = 0;

    // --- Frame loop (main thread) ---
    void startAnimation();
    void stopAnimation();
    void pauseView();
    // Under drawingLock, resumeView.
    void refreshMap();
    void drawFrame();
    bool animating() const { return displayLink_ != nullptr; }
    bool isPaused() const;
    unsigned long framesDrawn() const { return framesDrawn_; }

    // Declared joints of the label pass, the shapes, the pins and the info window; each runs
    // inside the frame with the frame's matrices. The label pass answers whether some label
    // still animates; the pin pass whether a pin does.
    std::function<bool(float scale, bool getNew, bool drawNew)> labelPass;
    std::function<void(double topLeftX, double topLeftY)> shapesPass;
    std::function<bool(double topLeftX, double topLeftY)> overlaysPass;
    std::function<void()> clearPriorityLabels;
    std::function<void(const std::vector<std::shared_ptr<qxLabel>>& labels)>
        addLabelsToPriorityLabels;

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

    ZoomingRecord zoomingRecord;
    EasingRecord easingRecord;
    void resetEasingRecord();
    int32_t mapType = 0;
    bool touching = false;
    bool beginMoving = false;
    bool touchBegin = false;
    int32_t movingCount = 0;
    double lastMoveTime = 0;
    bool lastZooming = false;
    // Guarded by drawingLock.
    std::unique_ptr<GeoDictionary<GeoTile, std::shared_ptr<qxTileInfo>>> tileInfos;
    std::vector<GeoTile> drawingTiles;
    std::vector<std::shared_ptr<qxTileInfo>> drawnTiles;
    std::unique_ptr<GeoDictionary<const void*, GLuint>> iconPool;
    std::unique_ptr<GeoDictionary<std::string, GLuint>> textPool;
    std::unique_ptr<qxGrid> grid;
    std::shared_ptr<qxScaleView> scaleView;
    std::shared_ptr<GeoInfoWindow> infoWindow;
    std::unique_ptr<GeoTileThreadPool> tileThreadPool;
    std::vector<uint8_t> labelBuf;
    // The label lists and the pass behind the label joints above.
    std::shared_ptr<qxLabelPass> labelLists;

private:
    void initParams(const Options& options);
    void initGLView(const Options& options);
    void zoomingStep(bool& zoomAnimating, bool& zoomJustDone, bool& moving, bool& movingJustDone);
    // The previous tile level under the current one while it fades out; see the frame.
    void drawZoomLayer(GeoMapLayer& layer, const std::vector<GeoXYZ>& present, int32_t xmin,
                       int32_t xmax, int32_t ymin, int32_t ymax, double now);
    void drawBuildingsPreLayer();
    void drawTexturedQuad(GLuint tex, float cx, float cy, float side);

    std::unique_ptr<kit::GLContext> context_;
    std::unique_ptr<kit::GLDrawable> drawable_;
    std::unique_ptr<kit::DisplayLink> displayLink_;
    bool useMultiSampling_ = false;
    unsigned long framesDrawn_ = 0;

    bool acceptsCentre(const GeoXYDouble& s, int32_t z) const {
        return !isInChina || isInChina(s, z);
    }
    // How far y may move by e from y without passing +-bound (the pan's vertical limit).
    static double clampDeltaY(double y, double e, double bound);
};
