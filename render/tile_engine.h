// What the map screen asks of the map renderer's adapter: moves, projections, the picked label,
// pins, lines, the scale bar and the map event handler. The GL adapter implements it; unit tests
// put a fake behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/map_engine.h"

namespace kit {
class View;
}
class TilePin;
class PolyLine;
class MapEventHandler;

class TileEngine : public MapTileEngine {
public:
    static constexpr const char* kPinOverlay = "PIN_OVERLAY";

    // The view that shows the map; null when there is none to show.
    virtual std::shared_ptr<kit::View> mapDisplayView() const = 0;
    virtual void setMapEventHandler(const std::shared_ptr<MapEventHandler>& handler) = 0;
    virtual void setEnableRotating(bool on) = 0;

    virtual void refreshMap() = 0;
    virtual void refreshMapImmediately() = 0;
    virtual void panToLocation(MapPoint location, double panDuration,
                               std::shared_ptr<Command> moveEndCmd) = 0;
    using MapTileEngine::panToLocation;
    // Pans so that the content moves by (dx, dy) frame points.
    virtual void panMapWithFrameX(float dx, float dy) = 0;
    virtual bool canZoomIn() const = 0;
    virtual bool canZoomOut() const = 0;
    virtual void rotateToDirection(double radians) = 0;
    virtual double getDirection() const = 0;

    virtual bool pinPoiLabelWithPoint(MapPoint location) = 0;
    virtual void setMapPoiLabelNil() = 0;
    virtual MapPoint getPinLabelLatlon() const = 0;
    virtual std::optional<std::string> getPinLabelName() const = 0;

    virtual void addPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) = 0;
    virtual void removePin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) = 0;
    virtual void syncronizeMapPin(const std::shared_ptr<TilePin>& pin,
                                  const std::string& overlayName) = 0;
    virtual void addLines(const PolyLine& line, const std::string& name) = 0;
    virtual void removeLineByName(const std::string& name) = 0;
    virtual void removeAllLines() = 0;
    // Recolours the named line (0xRRGGBB); nothing for a name no line has.
    virtual void setLineColor(uint32_t rgbColor, const std::string& name) = 0;

    virtual void setScaleTopLeftXY(MapPoint framePoint) = 0;
    virtual MapPoint getScaleTopLeftXY() const = 0;
    // Image pixels per map-view point.
    virtual float displaySizeToFrameSizeFactor() const = 0;
};
