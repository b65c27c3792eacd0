// A tile engine for map screen unit tests: a linear projection around the centre, and records of
// pins, lines, pans, zooms and scale-bar moves. Timed pans end on the run loop's clock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/tile_pin.h"
#include "render/poly_line.h"
#include "render/tile_engine.h"
#include "render/tile_engine_geo_imp.h"

namespace testing_support {

// TileEngine double whose public fields are both its state and the records tests read. The
// overrides write to these fields and draw nothing.
class FakeTileEngine : public TileEngine {
public:
    // One recorded pan: its target and duration, which is 0 for untimed pans.
    struct Pan {
        MapPoint to;
        double duration = 0;
    };
    // A label tests place in labels for pinPoiLabelWithPoint to find.
    struct Label {
        MapPoint location;
        std::string name;
    };

    explicit FakeTileEngine(kit::Rect rect);

    // Points per degree at the current level: doubles with each level.
    float pointsPerDegree() const;

    std::shared_ptr<kit::View> mapDisplayView() const override { return view_; }
    // The handler is held weakly. handler() returns null once its owner drops it, and
    // notifications are then skipped.
    void setMapEventHandler(const std::shared_ptr<MapEventHandler>& handler) override { handler_ = handler; }
    std::shared_ptr<MapEventHandler> handler() const { return handler_.lock(); }
    void setEnableRotating(bool on) override { rotating = on; }

    // Both refresh kinds, and syncronizeMapPin, bump the same counter.
    void refreshMap() override { ++refreshes; }
    void refreshMapImmediately() override { ++refreshes; }

    MapPoint getCenterLatlon() override { return center; }
    void moveMapToLocation(MapPoint location) override;
    void moveMapToLocation(MapPoint location, float zoomLevel) override;
    void panToLocation(MapPoint location) override;
    void panToLocation(MapPoint location, std::shared_ptr<Command> moveEndCmd) override;
    void panToLocation(MapPoint location, double panDuration,
                       std::function<void()> moveEndFunction) override;
    void panToLocation(MapPoint location, double panDuration,
                       std::shared_ptr<Command> moveEndCmd) override;
    void panMapWithFrameX(float dx, float dy) override;
    void zoomIn() override;
    void zoomOut() override;
    // Limits 5 and 18 use strict comparisons, so a fractional zoom such as 17.5 can still zoom in.
    bool canZoomIn() const override { return zoom < 18; }
    bool canZoomOut() const override { return zoom > 5; }
    void zoomToLevel(float level) override;
    // Unlike zoomToLevel, this sets the level without counting it or notifying the handler.
    void refreshMapToZoomLevel(float level) override { zoom = level; }
    float getZoomLevel() override { return zoom; }
    // Only stored; the projection ignores direction.
    void rotateToDirection(double radians) override { direction = radians; }
    double getDirection() const override { return direction; }

    MapPoint getActualPointFromLatlon(MapPoint location) override;
    MapPoint getLatlonFromActualPoint(MapPoint point) override;
    MapPoint getFramePointFromLatlon(MapPoint location) override;
    MapPoint getLatlonFromFramePoint(MapPoint point) override;

    bool pinPoiLabelWithPoint(MapPoint location) override;
    void setMapPoiLabelNil() override { pickedLabel.reset(); }
    MapPoint getPinLabelLatlon() const override;
    std::optional<std::string> getPinLabelName() const override;

    void addPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) override;
    void removePin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) override;
    void syncronizeMapPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) override;
    void addLines(const PolyLine& line, const std::string& name) override;
    void removeLineByName(const std::string& name) override;
    void removeAllLines() override;
    void setLineColor(uint32_t rgbColor, const std::string& name) override;

    void setScaleTopLeftXY(MapPoint p) override { scaleTopLeft = p; ++scaleMoves; }
    MapPoint getScaleTopLeftXY() const override { return scaleTopLeft; }
    // Matches getActualPointFromLatlon, which doubles frame points.
    float displaySizeToFrameSizeFactor() const override { return 2; }

    // Nothing is cached, so there is nothing to clear.
    void clearTileImageCache() override {}
    std::shared_ptr<kit::Image> captureView() override;
    float getScopeZoomLevelWithOffset(float offset, MapPoint leftTop, MapPoint rightBottom) override;
    float getScopeZoomLevelWithOffsets(MapPoint offsets, MapPoint leftTop, MapPoint rightBottom) override;

    // Records.
    MapPoint center{113.30f, 23.12f};
    float zoom = 14;
    double direction = 0;
    bool rotating = false;
    int refreshes = 0;
    int scaleMoves = 0;
    MapPoint scaleTopLeft{};
    // Filled by every panToLocation overload and by panMapWithFrameX; moves is filled only by
    // moveMapToLocation.
    std::vector<Pan> pans;
    std::vector<MapPoint> moves;
    // Keyed by overlay name. Removing pins can leave empty vectors behind.
    std::map<std::string, std::vector<std::shared_ptr<TilePin>>> overlays;
    std::map<std::string, PolyLine> lines;
    // The names of the lines on the map in drawing order (the last one lies on top).
    std::vector<std::string> lineOrder;
    std::vector<Label> labels;
    // Set by a successful pinPoiLabelWithPoint and cleared by setMapPoiLabelNil.
    std::optional<Label> pickedLabel;
    // Counts only zoomToLevel calls that changed the level.
    int programZooms = 0;
    // The margin kept free around a fitted box, last asked for.
    std::optional<float> lastScopeOffset;
    // Set by getScopeZoomLevelWithOffsets; the single-offset variant sets lastScopeOffset instead.
    std::optional<MapPoint> lastScopeOffsets;

private:
    // Shared fitting search behind both scope-level methods.
    float scopeLevel(MapPoint offsets, MapPoint leftTop, MapPoint rightBottom) const;

    // Supplies the view size for the projection, the fitting and captureView.
    kit::Rect rect_;
    std::shared_ptr<kit::View> view_;
    std::weak_ptr<MapEventHandler> handler_;
};

}  // namespace testing_support
