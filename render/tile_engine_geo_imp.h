// The one adapter through which the application drives the map view: moves, zooms, rotation,
// projections between lon/lat, display pixels and frame points, pins, lines and caches; and the
// map view's numbered events turned into calls on the application's map event handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/map_engine.h"
#include "kit/base/geometry.h"
#include "render/tile_pin.h"
#include "render/poly_line.h"
#include "render/view/geo_map_view.h"
#include "render/tile_engine.h"

// The receiver of map events. Every operation is optional: the defaults do nothing.
class MapEventHandler {
public:
    virtual ~MapEventHandler() = default;
    virtual void handleMapStateChanged(int /*state*/) {}
    virtual void handleMapRefreshed() {}
    virtual void handleMoveBegin() {}
    virtual void handleMovedOff(kit::Size /*step in pixels*/) {}
    virtual void handleMovedEnd() {}
    virtual void handlePanning(MapPoint /*location*/) {}
    virtual void handleManualZoom() {}
    virtual void handleProgramZoom() {}
    virtual void handleZoomEnd() {}
    virtual void handleLongPressed(MapPoint /*location*/) {}
    virtual void handleLocationTouched(MapPoint /*location*/) {}
    virtual void handleLocationButtonClicked() {}
    virtual void handlePinLabelUpdated(MapPoint /*location*/) {}
    virtual void handleRotateWithZRotation(float /*radians*/) {}
};

class GeoIcon;

class TileEngineGeoImp : public TileEngine {
public:
    static constexpr const char* kPinOverlay = "PIN_OVERLAY";
    static constexpr const char* kTipOverlay = "TIP_OVERLAY";

    // Writes the map view configuration, then makes the map view over the rectangle (points),
    // its two pin overlays and its event wiring, and starts drawing.
    // An alert shown when the map cannot start goes to showAlert when given (the context lists
    // it so that the dismiss helpers reach it).
    using ShowAlert = std::function<void(const std::shared_ptr<kit::View>& alert)>;
    explicit TileEngineGeoImp(const kit::Rect& rect, const GeoMapView::Options& options = {},
                              ShowAlert showAlert = {});
    static std::shared_ptr<TileEngineGeoImp> initWithTileMapViewRect(
        const kit::Rect& rect, const GeoMapView::Options& options = {}, ShowAlert showAlert = {}) {
        return std::make_shared<TileEngineGeoImp>(rect, options, std::move(showAlert));
    }
    // Drops the handler first, then the map view.
    ~TileEngineGeoImp() override;
    TileEngineGeoImp(const TileEngineGeoImp&) = delete;
    TileEngineGeoImp& operator=(const TileEngineGeoImp&) = delete;

    // --- Conversions and the service area ---
    static GeoPosition locationToGeoPos(MapPoint location);
    static MapPoint geoPosToLocation(const GeoPosition& position);
    // Whether a centre (mercator pixels at zoom) may be shown: inside the country at a resting
    // zoom level (never 9).
    static bool isInChina(const std::optional<GeoXYDouble>& mercXY, float zoomLevel);
    static bool inChina(const std::optional<GeoPosition>& position);
    // The icon of a pin picture: its pixel size, and the anchor pixel that lands on the pin's
    // position (the centre, moved by the offsets in points).
    static std::shared_ptr<GeoIcon> iconForPin(const std::shared_ptr<kit::Image>& image,
                                               float offsetX, float offsetY);

    // --- Drawing ---
    void refreshMap() override;
    void refreshMapImmediately() override;
    void drawOn();
    void drawOff();
    bool isDrawOn() const { return isDrawOn_; }

    // --- Moves (a refused zoom level leaves the map as it was) ---
    void moveMapToLocation(MapPoint location) override;
    void moveMapToLocation(MapPoint location, float zoomLevel) override;
    void panToLocation(MapPoint location) override;
    void panToLocation(MapPoint location, std::shared_ptr<Command> moveEndCmd) override;
    void panToLocation(MapPoint location, double panDuration, std::shared_ptr<Command> moveEndCmd) override;
    void panToLocation(MapPoint location, double panDuration,
                       std::function<void()> moveEndFunction) override;
    // Pans so that the content moves by (dx, dy) frame points.
    void panMapWithFrameX(float dx, float dy) override;
    void rotateToDirection(double radians) override;
    double getDirection() const override;
    void stopCurrentAction();
    void setEnableRotating(bool on) override;

    // --- Projections: actual points are display pixels, frame points view points ---
    MapPoint getFramePointFromLatlon(MapPoint location) override;
    MapPoint getActualPointFromLatlon(MapPoint location) override;
    MapPoint getLatlonFromFramePoint(MapPoint point) override;
    MapPoint getLatlonFromActualPoint(MapPoint point) override;
    MapPoint getCenterLatlon() override;

    // --- The picked map label ---
    bool pinPoiLabelWithPoint(MapPoint location) override;
    void setMapPoiLabelNil() override;
    MapPoint getPinLabelLatlon() const override;  // (0, 0) without a picked label
    std::optional<std::string> getPinLabelName() const override;

    // --- Zoom ---
    float getZoomLevel() override;
    void refreshMapToZoomLevel(float zoomLevel) override;
    bool canZoomIn() const override;
    void zoomIn() override;
    bool canZoomOut() const override;
    void zoomOut() override;
    int32_t getScopeZoomLevelWithOffset(kit::Size offset, MapPoint leftTopLonLat,
                                        MapPoint rightBottomLonLat);
    // The facade's form: the same offset on both axes.
    float getScopeZoomLevelWithOffsets(MapPoint offsets, MapPoint leftTopLonLat,
                                       MapPoint rightBottomLonLat) override;
    float getScopeZoomLevelWithOffset(float offset, MapPoint leftTopLonLat,
                                      MapPoint rightBottomLonLat) override;
    // Sets the level when it differs, then tells the handler of the program zoom.
    void zoomToLevel(float zoomLevel) override;

    // --- Caches and pictures ---
    void clearTileImageCache() override;
    void clearTileImageMemoryCache();
    std::shared_ptr<kit::Image> captureView() override;

    // --- Pins (by overlay name) and lines (by name); unknown names change nothing ---
    void addPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) override;
    void removePin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) override;
    // Position, picture and direction of the renderer pin follow the screen's pin.
    void syncronizeMapPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) override;
    // The index of the renderer pin made for the screen's pin, or -1.
    int32_t getIndexOfPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) const;
    // A name that is not a valid shape name ("InvalidShapeName") or already used is logged and
    // nothing is added.
    void addLines(const PolyLine& line, const std::string& name) override;
    void setLineColor(uint32_t rgbColor, const std::string& name) override;
    void removeAllLines() override;
    void removeLineByName(const std::string& name) override;

    // --- The scale bar, in frame points ---
    void setScaleTopLeftXY(MapPoint framePoint) override;
    MapPoint getScaleTopLeftXY() const override;

    // --- Accessors ---
    const std::shared_ptr<GeoMapView>& tileMapView() const { return tileMapView_; }
    std::shared_ptr<kit::View> mapDisplayView() const override { return tileMapView_; }
    void setTileMapView(std::shared_ptr<GeoMapView> view) { tileMapView_ = std::move(view); }
    float displaySizeToFrameSizeFactor() const override { return displaySizeToFrameSizeFactor_; }
    // Held weakly: the map screen owns the adapter and is its handler.
    std::shared_ptr<MapEventHandler> mapEventHandler() const { return mapEventHandler_.lock(); }
    void setMapEventHandler(const std::shared_ptr<MapEventHandler>& handler) override {
        mapEventHandler_ = handler;
    }
    static float directionToDegree(double radians);
    void notifyHandleManualZoom();
    void notifyHandleProgramZoom();

    // Writes a user action code ("EBC" double tap, "EBG" long press) to the behaviour log; the
    // map view's own codes go through the same hook.
    void setRecordUserAction(std::function<void(const std::string& code)> record);

private:
    void setGeoGlobalPara();
    void initOverlays();
    void configTileMapView();
    void recordUserAction(const char* code) const;
    void showStartupError(const std::string& name, const std::string& reason);

    std::shared_ptr<GeoMapView> tileMapView_;
    std::weak_ptr<MapEventHandler> mapEventHandler_;
    float displaySizeToFrameSizeFactor_ = 1;
    bool isDrawOn_ = false;
    std::function<void(const std::string&)> recordUserAction_;
    ShowAlert showAlert_;
};
