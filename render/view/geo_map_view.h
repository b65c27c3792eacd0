// The map view: its camera (centre, zoom, rotation, tilt, conversions between positions,
// mercator pixels and the screen), its GL surface, the frame loop that draws the tile records
// and the render threads that make them; gestures and overlays join it at declared places.
#pragma once

#include <GLES/gl.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/base/view.h"
#include "render/base/geo_dictionary.h"

#include "render/view/geo_map_mode.h"
#include "render/overlays/geo_pin.h"
#include "render/base/geo_position.h"
#include "render/tiles/geo_tile.h"
#include "render/view/geo_touch_record.h"
#include "render/base/geo_util.h"
#include "render/base/geo_xy.h"

class GeoInfoWindow;
class GeoOverlay;
class GeoShape;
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
class GraphicsContext;
class Image;
class PanGestureRecognizer;
class Timer;
}  // namespace kit

class GeoMapView : public kit::View, public GeoEventSource {
public:
    // Map events, raised on the view's own listeners with (the view, a parameter).
    static constexpr int32_t kEventTap = 0;            // GeoPosition of the tap
    static constexpr int32_t kEventMoveBegin = 1;      // no parameter
    static constexpr int32_t kEventMoveEnd = 2;        // GeoPosition, the centre
    static constexpr int32_t kEventZoomEnd = 3;        // float, the zoom level
    static constexpr int32_t kEventDoubleTap = 4;      // GeoPosition of the second tap
    static constexpr int32_t kEventLongPress = 5;      // GeoPosition of the finger
    static constexpr int32_t kEventRotationEnd = 6;    // degrees: float, or int after touches
    static constexpr int32_t kEventTiltEnd = 7;        // degrees: float, or int after touches
    static constexpr int32_t kEventMoveStep = 8;       // GeoXYFloat, the step in conv pixels
    // Event raised at the end of every drawn frame.
    static constexpr int32_t kEventMapRefreshed = 10;
    static constexpr int32_t kEventZoomStep = 11;      // GeoPosition, the centre
    static constexpr int32_t kEventLabelPinned = 12;   // GeoPosition of the picked label, drawn again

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
    // False when no GL context could be had (the view then only keeps its camera). A view made
    // while the GL driver still loaded waits for it here.
    bool hasSurface() { return finishGLSetUp(true); }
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
    // Draws the last presented picture into the rectangle of the context's user space, as
    // drawing captureView() there would, without holding a second picture of the whole map;
    // false (nothing drawn) before the view has a drawable.
    bool drawLastFrame(kit::GraphicsContext& context, const kit::Rect& rect) const;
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
    // A frame is being drawn (it holds drawingLock meanwhile); read from any thread.
    bool drawingFrame() const { return drawingFrame_.load(); }
    // Frames that drew at least one tile of the current level.
    unsigned long framesWithTilesDrawn() const { return framesWithTiles_; }
    // Hands the tiles the display would show now, and has no record of, to the render threads,
    // as a frame does: at start, their data downloads and drawing go on beside the rest of the
    // set-up instead of after the first frame.
    void requestVisibleTiles();

    // Declared joints of the label pass, the shapes, the pins and the info window; each runs
    // inside the frame with the frame's matrices. The label pass answers whether some label
    // still animates; the pin pass whether a pin does.
    std::function<bool(float scale, bool getNew, bool drawNew)> labelPass;
    std::function<void(double topLeftX, double topLeftY)> shapesPass;
    std::function<bool(double topLeftX, double topLeftY)> overlaysPass;
    // The default shapes and pins passes: visible route lines in list order, then each
    // overlay's pins of the drawn tiles in ascending draw order. The pins pass answers whether
    // an animated pin still moves.
    void drawAllShapesAtX(double topLeftX, double topLeftY);
    bool drawAllOverlaysAtX(double topLeftX, double topLeftY);
    // Stable sort by ascending draw order.
    static std::vector<std::shared_ptr<GeoPin>> getSortedPins(
        std::vector<std::shared_ptr<GeoPin>> pins);
    // The pin's icon with its anchor at (x, y) of the current matrix; the icon's texture comes
    // from iconPool, made on first use.
    void drawOverlayItemOpenGL(const GeoPin& pin, float x, float y);
    // --- Overlays and shapes (main thread) ---
    // Appends the overlay; none is logged and ignored, a taken name throws GeoException
    // "DuplicateOverlayName".
    void addOverlay(const std::shared_ptr<GeoOverlay>& overlay);
    std::shared_ptr<GeoOverlay> getOverlayByName(const std::string& name) const;
    // Appends the shape; a taken name throws GeoException "DuplicateShapeName".
    void addShape(const std::shared_ptr<GeoShape>& shape);
    std::shared_ptr<GeoShape> getShapeByName(const std::string& name) const;
    std::shared_ptr<GeoShape> removeShapeByName(const std::string& name);
    // Drops every shape and the lines' shared texture.
    void removeShapes();
    // The overlay's cluster whose first drawable pin's icon holds the tap, or none; the tap is
    // given in mercator pixels at the tile zoom and in pixels.
    std::optional<std::vector<std::shared_ptr<GeoPin>>> snapToOverlay(GeoOverlay& overlay,
                                                                     const GeoXYDouble& merc,
                                                                     float px, float py);
    // A tap offered to the pins (the overlays tried from a random one on): the pin's tap
    // listeners, or a clustering overlay's cluster listener, run; true when a pin took it.
    bool tapOnOverlays(const GeoXYDouble& merc, GeoXYFloat pixel);
    std::function<void()> clearPriorityLabels;
    std::function<void(const std::vector<std::shared_ptr<qxLabel>>& labels)>
        addLabelsToPriorityLabels;

    // --- Map view operations (main thread) ---
    // A level outside MIN_ZOOMLEVEL..MAX_ZOOMLEVEL is refused with GeoException
    // "ZoomLevelOutOfRange" and changes nothing; level 9 becomes 8 or 10.
    void setZoomLevel(float level);
    float getZoomLevel() const { return zoomLevel; }
    void zoomIn();
    void zoomOut();
    // One level in about the position (the double-tap reaction).
    void zoomInAtPosition(const GeoPosition& position);
    void refreshMapToZoomLevel(int32_t level);
    // A zoom animation by frames towards `level` about the conv point `center`.
    void zoomTo(int32_t level, GeoXYFloat center, double duration,
                std::shared_ptr<GeoEventListener> listener);
    // The largest level at which the lon/lat box (x longitude, y latitude) fits the display
    // less twice the pixel offset on each axis.
    int32_t calcZoomWithOffset(GeoXYFloat offset, GeoXYFloat leftTopLonLat,
                               GeoXYFloat rightBottomLonLat) const;
    int32_t getScopeZoomLevelWithOffset(GeoXYFloat offset, GeoXYFloat leftTopLonLat,
                                        GeoXYFloat rightBottomLonLat) const;
    void centerOnPosition(const GeoPosition& position);
    // Throws the GeoException of a position that cannot be projected; the map is then cleared
    // and has no centre until the next centring.
    void centerOnPosition(const GeoPosition& position, float zoom, const void* host);
    // An eased move to the position ending exactly there, then the listener and event 2.
    void panToPosition(const std::optional<GeoPosition>& position, double duration,
                       std::shared_ptr<GeoEventListener> listener);
    // The next frame ends a running fling or pan (event 2).
    void stopCurrentAction();
    void sendMoveEndMsgWithParam(const GeoPosition& position);
    bool moving() const { return easingRecord.speed > 0; }
    void setEnableRotating(bool on) { enableRotating = on; }
    void clearTileImageMemoryCache();
    void clearTileImageCache();
    // Hides the info window and drops its pin, empties every overlay (the overlays stay, so
    // their names keep working) and removes the shapes.
    void clearMap();

    // Every pin of every overlay made invisible / visible.
    void hideOverlays();
    void showOverlays();

    // --- Touch gestures (main thread) ---
    void touchesBegan(const kit::TouchSet& touches) override;
    void touchesMoved(const kit::TouchSet& touches) override;
    void touchesEnded(const kit::TouchSet& touches) override;
    void touchesCancelled(const kit::TouchSet& touches) override;
    // The one-finger zoom after a tap (tap state 2): dragging down zooms in.
    void handlePanEvent(kit::PanGestureRecognizer& recognizer);
    void setupLongTouchTimer(GeoXYFloat conv);
    void resetLongTouchTimer();
    void longTouchTask(GeoXYFloat conv);
    bool snapToInfoWindowAtX(float px, float py) const;
    // 0 waits for a first tap, 1 for a second touch, 2 zooms with one finger.
    int32_t tapState() const { return tapState_; }
    bool meetSwithToZoomStateCondition() const;
    // Writes a user action code ("EBH" a drag step, "EBD"/"EBE" a pinch in/out) to the log.
    std::function<void(const std::string& code)> recordUserAction;
    bool enableRotating = false;
    bool multiTouch = false;
    bool moveBeginMsgSent = false;
    bool infoWindowClicked = false;
    bool longClicked = false;  // guarded by longTouchLock
    TouchRecord touchRecord1{5};  // one finger: time and conv point of the last drag samples
    TouchRecord touchRecord2{10};  // two fingers: raw pixels in pairs, finger 1 in the even slot
    double lastTouchDownTime = 0;
    GeoXYFloat lastTouchDown{0, 0};
    float maxMoveFromTouchDown = 0;  // squared pixels
    GeoXYFloat lastTouchConv{0, 0};
    GeoXYFloat lastTouch{0, 0};
    double lastTouchUpTime = 0;
    GeoXYFloat lastTouchUp{0, 0};
    float lastDistConv = 0;
    GeoXYFloat lastCenterConv{0, 0};
    std::optional<GeoXYFloat> lastDirection;
    std::optional<GeoXYFloat> lastTouchY;  // previous y of finger 1 (x) and finger 2 (y)
    int32_t touchMode = 0;                 // 0 pinch zoom, 1 rotate, 2 tilt, -1 none
    float lastZoomLevel = -1;
    std::recursive_mutex longTouchLock;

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
    std::unique_ptr<GeoDictionary<GeoIcon, GLuint>> iconPool;
    std::unique_ptr<GeoDictionary<std::string, GLuint>> textPool;
    std::unique_ptr<qxGrid> grid;
    std::shared_ptr<qxScaleView> scaleView;
    std::shared_ptr<GeoInfoWindow> infoWindow;
    // Drawn in list order; names unique.
    std::vector<std::shared_ptr<GeoOverlay>> overlays;
    std::vector<std::shared_ptr<GeoShape>> shapes;
    std::unique_ptr<GeoTileThreadPool> tileThreadPool;
    std::vector<uint8_t> labelBuf;
    // The label lists and the pass behind the label joints above.
    std::shared_ptr<qxLabelPass> labelLists;

private:
    // Fingers on the view in the order they went down (the platform's list of the event).
    std::vector<kit::Touch> fingers_;
    GeoXYFloat fingerPixel(size_t i) const;
    void swithToWaitFirstTapState();
    void swithToWaitSecondTouchStateWithTapPoint();
    void swithToMoveToZoomState();
    void resetTwoFingerState();
    void pinchStep(GeoXYFloat cv, GeoXYFloat q);
    // Moves of several fingers reach the view one finger at a time; like the platform's event,
    // which lists every moved finger, they are handled together once the batch is in.
    void multiTouchStep();
    void flushMultiTouchStep();
    bool multiTouchStepPending_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    void endTouching();
    void flingOrEnd(double t);
    // Drops the long-press timer when the view goes.
    struct TimerSlot {
        std::shared_ptr<kit::Timer> timer;
        ~TimerSlot();
    };
    TimerSlot longTouchTimer_;
    std::shared_ptr<kit::PanGestureRecognizer> panRecognizer_;
    int32_t tapState_ = 0;
    double firstTapTime_ = 0;

    void initParams(const Options& options);
    void initGLView(const Options& options);
    // The parts of initGLView: the context (false, with the reason logged, when GL cannot be
    // had), what the surface needs without GL, and the GL state and framebuffer.
    bool makeContext();
    void prepareSurface(const Options& options);
    void startGL();
    // While the GL driver loads in the background: has the loading thread make the view's GL
    // once it is in and prepares the rest without it; false (nothing done) when no load goes on.
    bool startGLWhenLoaded(const Options& options);
    // Takes the GL made on the loading thread, if any is awaited, waiting for it only when told
    // to; true when the view has GL now.
    bool finishGLSetUp(bool wait);
    struct LoadedGL;
    std::shared_ptr<LoadedGL> loadedGL_;
    void zoomingStep(bool& zoomAnimating, bool& zoomJustDone, bool& moving, bool& movingJustDone);
    // The previous tile level under the current one while it fades out; see the frame.
    // Tile offsets from the centre tile, both ends included, that the display shows at the
    // scale D of the zoom level to its tile level.
    struct TileSpan {
        int32_t xmin, xmax, ymin, ymax;
    };
    TileSpan visibleTileSpan(float D) const;
    void drawZoomLayer(GeoMapLayer& layer, const std::vector<GeoXYZ>& present, int32_t xmin,
                       int32_t xmax, int32_t ymin, int32_t ymax, double now);
    void drawBuildingsPreLayer();
    void drawTexturedQuad(GLuint tex, float cx, float cy, float side);

    // Tile records pushed out of tileInfos (by render threads, which hold no GL context) that
    // still hold GL objects; released in the view's context at the next frame (under
    // drawingLock). At most tileInfos' size: only records a frame drew hold GL objects.
    std::vector<std::shared_ptr<qxTileInfo>> retiredTiles_;
    // A few textures of released tile records (name, side), made again for the next tiles
    // drawn: the driver then neither allocates nor clears their storage in the frame.
    static constexpr size_t kSpareTileTextures = 3;
    std::vector<std::pair<GLuint, int32_t>> spareTileTextures_;
    void releaseRetiredTiles();
    void deleteSpareTileTextures();
    // The record's texture, made in the frame from its pixels when it has none yet.
    GLuint tileTextureOf(qxTileInfo& info);

    std::unique_ptr<kit::GLContext> context_;
    std::unique_ptr<kit::GLDrawable> drawable_;
    std::unique_ptr<kit::DisplayLink> displayLink_;
    bool useMultiSampling_ = false;
    unsigned long framesDrawn_ = 0;
    unsigned long framesWithTiles_ = 0;
    std::atomic<bool> drawingFrame_{false};
    bool depthCleared_ = false;  // in the frame being drawn

    bool acceptsCentre(const GeoXYDouble& s, int32_t z) const {
        return !isInChina || isInChina(s, z);
    }
    // How far y may move by e from y without passing +-bound (the pan's vertical limit).
    static double clampDeltaY(double y, double e, double bound);
};
