/*
 * Adapts GeoMapView to the TileEngine interface: it owns the view, registers the pin and tip
 * overlays and forwards the view's gesture and refresh events to the current MapEventHandler.
 * Positions cross over as MapPoint (x longitude, y latitude) and GeoPosition (latitude first), and
 * frame points become display pixels through displaySizeToFrameSizeFactor_. Each renderer pin made
 * here carries a TilePinLink to the screen's pin, which is how taps, lookups and removal find it.
 * refreshMap and refreshMapImmediately do nothing between drawOff and drawOn.
 */
#include "render/tile_engine_geo_imp.h"

#include <cmath>
#include <limits>

#include "kit/gfx/image.h"
#include "kit/ui/containers/alert_view.h"
#include "render/base/geo_config.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_pin.h"
#include "render/overlays/geo_shape.h"
#include "render/labels/qx_label.h"
#include "render/labels/qx_label_pass.h"
#include "render/labels/qx_scale_view.h"

namespace {

// What a renderer pin keeps of the screen's pin: the pin itself, and its draw order.
class TilePinLink : public GeoPinAssociate {
public:
    // pin is never null: links are made only in addPin, after its null check.
    explicit TilePinLink(std::shared_ptr<TilePin> pin) : pin(std::move(pin)) {}
    // Passes the screen pin's order through, so the renderer orders pins as the screen does.
    std::optional<int32_t> sortOrder() const override { return pin->sortOrder(); }
    const std::shared_ptr<TilePin> pin;
};

const TilePin* tilePinOf(const GeoPin& geoPin) {
    // Null for a GeoPin whose associated object is not a TilePinLink.
    const auto* link = dynamic_cast<const TilePinLink*>(geoPin.associatedObject().get());
    return link ? link->pin.get() : nullptr;
}

MapPoint pointOf(const TilePin::LonLat& location) { return {location.x, location.y}; }

// A lon/lat point from the position of an event's parameter; none for another kind.
std::optional<MapPoint> pointOf(const std::any& param) {
    // Tap, long-press and label-pinned events carry a GeoPosition; any other payload yields
    // nothing, so the handler is not called.
    if (const auto* p = std::any_cast<GeoPosition>(&param)) {
        return TileEngineGeoImp::geoPosToLocation(*p);
    }
    return std::nullopt;
}

}  // namespace

TileEngineGeoImp::TileEngineGeoImp(const kit::Rect& rect, const GeoMapView::Options& options,
                                   ShowAlert showAlert)
    : showAlert_(std::move(showAlert)) {
    // The map view reads the configuration while it prepares itself.
    setGeoGlobalPara();
    tileMapView_ = std::make_shared<GeoMapView>(rect, options);
    // The view asks through this callback; the integer zoom is widened to float for isInChina.
    tileMapView_->isInChina = [](const GeoXYDouble& centre, int32_t zoom) {
        return isInChina(centre, static_cast<float>(zoom));
    };
    initOverlays();
    configTileMapView();
    // Example: a display 750 pixels wide in a frame 375 points wide gives 2, so frame point 10 is
    // display pixel 20.
    const float factor = static_cast<float>(tileMapView_->displaySize.x) / rect.size.width;
    // Without a drawable the frame and the display are taken as one plane.
    displaySizeToFrameSizeFactor_ = factor > 0 && std::isfinite(factor) ? factor : 1;
}

TileEngineGeoImp::~TileEngineGeoImp() {
    // The handler goes first, so events raised during teardown no longer reach the screen.
    mapEventHandler_.reset();
    // The map screen's container may keep the view a little longer: nothing may reach back here.
    if (tileMapView_) {
        // Listeners registered in configTileMapView capture this; each type id from 0 through
        // kEventRotate is cleared.
        for (int32_t type = 0; type <= GeoMapView::kEventRotate; ++type) {
            tileMapView_->removeEventListeners(type);
        }
        tileMapView_->recordUserAction = nullptr;
    }
    tileMapView_.reset();
}

void TileEngineGeoImp::setGeoGlobalPara() { applyRuntimeConfig(); }

void TileEngineGeoImp::initOverlays() {
    // addPin, removePin and syncronizeMapPin find overlays by these names.
    tileMapView_->addOverlay(GeoOverlay::initWithName(kPinOverlay));
    tileMapView_->addOverlay(GeoOverlay::initWithName(kTipOverlay));
}


std::shared_ptr<GeoIcon> TileEngineGeoImp::iconForPin(const std::shared_ptr<kit::Image>& image,
                                                      float offsetX, float offsetY) {
    // Null without an image.
    if (!image) return nullptr;
    const float scale = image->scale();
    const kit::Size points = image->size();
    const auto w = static_cast<int32_t>(points.width * scale);
    const auto h = static_cast<int32_t>(points.height * scale);
    // Size is in image pixels (points times scale) and the offset is measured from the icon's
    // centre. Example: a 20 x 40-point image at scale 2 with offsets (10, 40) gives size 40 x 80
    // and offset (20 - 20, 40 - 80) = (0, -40).
    const GeoXYInteger offset{static_cast<int32_t>(static_cast<float>(w / 2) - offsetX * scale),
                              static_cast<int32_t>(static_cast<float>(h / 2) - offsetY * scale)};
    return std::make_shared<GeoIcon>(image, GeoXYInteger{w, h}, offset);
}

void TileEngineGeoImp::addPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) {
    // A pin with no image, an empty overlay name or an unknown overlay is ignored.
    if (!pin || !pin->image || overlayName.empty()) return;
    auto overlay = tileMapView_->getOverlayByName(overlayName);
    if (!overlay) return;
    auto icon = iconForPin(pin->image, pin->offsetX, pin->offsetY);
    auto rotationTilt = GeoRotationTilt::rotationTilt();
    const GeoPosition position = locationToGeoPos(pointOf(pin->location));
    std::shared_ptr<GeoPin> geoPin;
    // pinType 1 makes a popup pin, 0 a plain pin and any other value a falling-animation pin.
    if (pin->pinType == 1) {
        geoPin = std::make_shared<PopupPin>(position, icon, std::nullopt, rotationTilt);
    } else if (pin->pinType == 0) {
        geoPin = std::make_shared<GeoPin>(position, icon, std::nullopt, rotationTilt);
    } else {
        geoPin = std::make_shared<FallingAnimationPin>(position, icon, std::nullopt, rotationTilt);
    }
    geoPin->setAssociatedObject(std::make_shared<TilePinLink>(pin));
    // The tap callback finds the screen's pin through the link instead of capturing it, and runs
    // its clickCommand when there is one.
    geoPin->addEventListener(
        GeoEventListener::eventListenerWithCallback([](GeoEventSource* source, const std::any&) {
            auto* tapped = dynamic_cast<GeoPin*>(source);
            const TilePin* pin = tapped ? tilePinOf(*tapped) : nullptr;
            if (pin && pin->clickCommand) pin->clickCommand->execute();
        }),
        GeoPin::kEventTap);
    overlay->addPin(geoPin);
    // The screen pin keeps its renderer pin so later calls can reach it.
    pin->setGeoPin(geoPin);
    refreshMap();
}

// Linear search comparing the linked TilePin's address; -1 when the pin, the overlay or a match is
// missing.
int32_t TileEngineGeoImp::getIndexOfPin(const std::shared_ptr<TilePin>& pin,
                                        const std::string& overlayName) const {
    auto overlay = tileMapView_->getOverlayByName(overlayName);
    if (!pin || !overlay) return -1;
    for (int32_t i = 0; i < overlay->size(); ++i) {
        auto geoPin = overlay->getAtIndex(i);
        if (geoPin && tilePinOf(*geoPin) == pin.get()) return i;
    }
    return -1;
}

void TileEngineGeoImp::removePin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) {
    auto overlay = tileMapView_->getOverlayByName(overlayName);
    if (!overlay) return;
    const int32_t index = getIndexOfPin(pin, overlayName);
    // A pin not in this overlay leaves everything, its link included, unchanged.
    if (index < 0) return;
    overlay->removeAtIndex(index);
    // The record no longer reaches a renderer pin the overlay dropped.
    pin->setGeoPin(nullptr);
    refreshMap();
}

// Updates the existing renderer pin in place from the screen pin's location, image and direction;
// an unknown pin is ignored.
void TileEngineGeoImp::syncronizeMapPin(const std::shared_ptr<TilePin>& pin,
                                        const std::string& overlayName) {
    auto overlay = tileMapView_->getOverlayByName(overlayName);
    const int32_t index = getIndexOfPin(pin, overlayName);
    if (!overlay || index < 0) return;
    auto geoPin = overlay->getAtIndex(index);
    if (!geoPin) return;
    geoPin->setPosition(locationToGeoPos(pointOf(pin->location)));
    // Only the image is swapped; the size and anchor offset computed in addPin are not recomputed
    // here.
    if (geoPin->icon()) geoPin->icon()->image = pin->image;
    // The direction is in radians and the rotation in degrees.
    if (geoPin->rotationTilt()) geoPin->rotationTilt()->setRotation(directionToDegree(pin->direction));
    refreshMap();
}

void TileEngineGeoImp::addLines(const PolyLine& line, const std::string& name) {
    try {
        // A GeoException while building or adding the line is logged, and nothing is added or
        // redrawn.
        auto polyline =
            GeoPolyline::initWithPositions(line.geoPostions, name, tileMapView_->displaySize);
        polyline->setFillColor(line.rgbColor);
        polyline->setOpacity(line.alpha);
        // Points become display pixels and are truncated, e.g. 2.5 points at factor 2 give 5.
        polyline->setStrokeSize(static_cast<int32_t>(line.width * displaySizeToFrameSizeFactor_));
        tileMapView_->addShape(polyline);
    } catch (const GeoException& e) {
        GeoLogger::warn(geoFormat("TileEngine addLines %s:%s", e.name.c_str(), e.reason.c_str()));
        return;
    }
    refreshMap();
}

void TileEngineGeoImp::setLineColor(uint32_t rgbColor, const std::string& name) {
    // A shape with that name that is not a GeoPolyline is left alone.
    if (auto line = std::dynamic_pointer_cast<GeoPolyline>(tileMapView_->getShapeByName(name))) {
        line->setFillColor(rgbColor);
        refreshMap();
    }
}

void TileEngineGeoImp::removeAllLines() {
    // removeShapes clears every shape of the view.
    tileMapView_->removeShapes();
    refreshMap();
}

void TileEngineGeoImp::removeLineByName(const std::string& name) {
    tileMapView_->removeShapeByName(name);
    refreshMap();
}

void TileEngineGeoImp::configTileMapView() {
    GeoMapView& view = *tileMapView_;
    // Each event gets its own listener; the handler is fetched when the event fires, so a handler
    // set later still receives it.
    const auto listen = [&view](int32_t type, GeoEventListener::Callback callback) {
        view.addEventListener(GeoEventListener::eventListenerWithCallback(std::move(callback)),
                              type);
    };
    try {
        listen(GeoMapView::kEventTap, [this](GeoEventSource*, const std::any& p) {
            auto handler = mapEventHandler();
            const auto point = pointOf(p);
            if (handler && point) handler->handleLocationTouched(*point);
        });
        listen(GeoMapView::kEventDoubleTap, [this](GeoEventSource*, const std::any& p) {
            try {
                // Recorded before zooming, so the action is logged even when the zoom throws.
                recordUserAction("EBC");
                if (const auto* pos = std::any_cast<GeoPosition>(&p)) {
                    tileMapView_->zoomInAtPosition(*pos);
                }
                // The handler hears of a double-tap zoom as a manual zoom.
                notifyHandleManualZoom();
            } catch (const std::exception&) {
                // A double tap that cannot zoom leaves the map as it is.
            }
        });
        listen(GeoMapView::kEventMoveBegin, [this](GeoEventSource*, const std::any&) {
            if (auto handler = mapEventHandler()) handler->handleMoveBegin();
        });
        listen(GeoMapView::kEventMoveStep, [this](GeoEventSource*, const std::any& p) {
            const auto* step = std::any_cast<GeoXYFloat>(&p);
            auto handler = mapEventHandler();
            if (step && handler) handler->handleMovedOff(kit::Size{step->x, step->y});
        });
        listen(GeoMapView::kEventRotate, [this](GeoEventSource*, const std::any& p) {
            const auto* radians = std::any_cast<float>(&p);
            auto handler = mapEventHandler();
            if (radians && handler) handler->handleRotateWithZRotation(*radians);
        });
        listen(GeoMapView::kEventMoveEnd, [this](GeoEventSource*, const std::any&) {
            if (auto handler = mapEventHandler()) handler->handleMovedEnd();
        });
        listen(GeoMapView::kEventLongPress, [this](GeoEventSource*, const std::any& p) {
            // Recorded before the handler runs.
            recordUserAction("EBG");
            auto handler = mapEventHandler();
            const auto point = pointOf(p);
            if (handler && point) handler->handleLongPressed(*point);
        });
        listen(GeoMapView::kEventZoomStep, [this](GeoEventSource*, const std::any&) {
            notifyHandleManualZoom();
        });
        listen(GeoMapView::kEventZoomEnd, [this](GeoEventSource*, const std::any&) {
            if (auto handler = mapEventHandler()) handler->handleZoomEnd();
        });
        listen(GeoMapView::kEventTiltEnd, [this](GeoEventSource*, const std::any& p) {
            // The tilt payload may be an int or a float; only a non-zero value refreshes, and the
            // call goes straight to the view, so it refreshes even while drawing is off.
            const auto* whole = std::any_cast<int>(&p);
            const auto* part = std::any_cast<float>(&p);
            if ((whole && *whole != 0) || (part && *part != 0)) tileMapView_->refreshMap();
        });
        listen(GeoMapView::kEventMapRefreshed, [this](GeoEventSource*, const std::any&) {
            if (auto handler = mapEventHandler()) handler->handleMapRefreshed();
        });
        listen(GeoMapView::kEventLabelPinned, [this](GeoEventSource*, const std::any& p) {
            auto handler = mapEventHandler();
            const auto point = pointOf(p);
            if (handler && point) handler->handlePinLabelUpdated(*point);
        });
    } catch (const GeoException& e) {
        showStartupError(e.name, e.reason);
        return;
    } catch (const std::exception& e) {
        showStartupError("std::exception", e.what());
        return;
    }
    // The animation starts and drawing turns on only after every listener is in place.
    tileMapView_->startAnimation();
    isDrawOn_ = true;
}

void TileEngineGeoImp::showStartupError(const std::string& name, const std::string& reason) {
    const std::string ok = "OK";
    auto alert = kit::AlertView::create("Map Startup Error", name + ": " + reason, {}, &ok);
    alert->show();
    // The alert is shown here and also handed to showAlert_ when one was given.
    if (showAlert_) showAlert_(alert);
}

// Kept here for the double-tap and long-press codes and also set on the view, which the destructor
// clears.
void TileEngineGeoImp::setRecordUserAction(std::function<void(const std::string&)> record) {
    recordUserAction_ = record;
    tileMapView_->recordUserAction = std::move(record);
}

void TileEngineGeoImp::recordUserAction(const char* code) const {
    if (recordUserAction_) recordUserAction_(code);
}

// MapPoint is (longitude, latitude) while GeoPosition takes latitude first; MapPoint (116.4, 39.9)
// becomes GeoPosition(39.9, 116.4).
GeoPosition TileEngineGeoImp::locationToGeoPos(MapPoint location) {
    return GeoPosition(static_cast<double>(location.y), static_cast<double>(location.x));
}

// Narrows back to float, so a round trip may lose precision.
MapPoint TileEngineGeoImp::geoPosToLocation(const GeoPosition& position) {
    return {static_cast<float>(position.lon()), static_cast<float>(position.lat())};
}

// False without a point or with a zoom outside MIN_ZOOMLEVEL..MAX_ZOOMLEVEL (NaN fails both
// comparisons); otherwise the Mercator pixel becomes a position at that zoom and MapEngine tests
// it.
bool TileEngineGeoImp::isInChina(const std::optional<GeoXYDouble>& mercXY, float zoomLevel) {
    if (!mercXY) return false;
    if (!(zoomLevel >= static_cast<float>(MIN_ZOOMLEVEL) &&
          zoomLevel <= static_cast<float>(MAX_ZOOMLEVEL))) {
        return false;
    }
    if (zoomLevel == 9.0f) return false;  // 9 is never a resting level
    return inChina(GeoUtil::mercPixToPos(*mercXY, zoomLevel));
}

bool TileEngineGeoImp::inChina(const std::optional<GeoPosition>& position) {
    return position && MapEngine::locationIsInChina(geoPosToLocation(*position));
}

void TileEngineGeoImp::refreshMap() {
    if (isDrawOn_) tileMapView_->refreshMap();
}

void TileEngineGeoImp::refreshMapImmediately() {
    if (!isDrawOn_) return;
    // Draws a frame at once, then also queues the usual refresh.
    tileMapView_->drawFrame();
    tileMapView_->refreshMap();
}

void TileEngineGeoImp::drawOn() {
    // Starts the view's animation loop together with the flag that refreshMap checks.
    tileMapView_->startAnimation();
    isDrawOn_ = true;
}

void TileEngineGeoImp::drawOff() {
    // Stops the animation loop and makes refreshMap and refreshMapImmediately do nothing until
    // drawOn.
    tileMapView_->stopAnimation();
    isDrawOn_ = false;
}

void TileEngineGeoImp::moveMapToLocation(MapPoint location) {
    // Any running pan or zoom stops first so it cannot carry the map away from the new centre; a
    // failure is logged and the map stays where it was.
    tileMapView_->stopCurrentAction();
    try {
        tileMapView_->centerOnPosition(locationToGeoPos(location));
    } catch (const GeoException& e) {
        GeoLogger::warn(geoFormat("TileEngine moveMapToLocation %s:%s", e.name.c_str(),
                                  e.reason.c_str()));
    }
}

void TileEngineGeoImp::moveMapToLocation(MapPoint location, float zoomLevel) {
    tileMapView_->stopCurrentAction();
    try {
        // The zoom is truncated to a whole level, e.g. 14.7 becomes 14, before centring.
        tileMapView_->setZoomLevel(static_cast<float>(static_cast<int32_t>(zoomLevel)));
        tileMapView_->centerOnPosition(locationToGeoPos(location));
    } catch (const GeoException& e) {
        GeoLogger::warn(geoFormat("TileEngine moveMapToLocation %s:%s", e.name.c_str(),
                                  e.reason.c_str()));
    }
}

void TileEngineGeoImp::panToLocation(MapPoint location) { panToLocation(location, nullptr); }

void TileEngineGeoImp::panToLocation(MapPoint location, std::shared_ptr<Command> moveEndCmd) {
    // Pans with a duration of 2.0.
    panToLocation(location, 2.0, std::move(moveEndCmd));
}

void TileEngineGeoImp::panToLocation(MapPoint location, double panDuration,
                                     std::shared_ptr<Command> moveEndCmd) {
    std::shared_ptr<GeoEventListener> listener;
    // The command runs when the view reports the pan's end; without one no listener is passed.
    if (moveEndCmd) {
        listener = GeoEventListener::eventListenerWithCallback(
            [moveEndCmd](GeoEventSource*, const std::any&) { moveEndCmd->execute(); });
    }
    tileMapView_->panToPosition(locationToGeoPos(location), panDuration, std::move(listener));
}

void TileEngineGeoImp::panToLocation(MapPoint location, double panDuration,
                                     std::function<void()> moveEndFunction) {
    std::shared_ptr<GeoEventListener> listener;
    // An empty function passes no listener.
    if (moveEndFunction) {
        listener = GeoEventListener::eventListenerWithCallback(
            [fn = std::move(moveEndFunction)](GeoEventSource*, const std::any&) { fn(); });
    }
    tileMapView_->panToPosition(locationToGeoPos(location), panDuration, std::move(listener));
}

void TileEngineGeoImp::panMapWithFrameX(float dx, float dy) {
    // The new centre is the current one minus (dx, dy): for (30, 0) the map pans to the point 30
    // frame points left of the centre.
    const MapPoint c = getFramePointFromLatlon(getCenterLatlon());
    panToLocation(getLatlonFromFramePoint({c.x - dx, c.y - dy}));
}

void TileEngineGeoImp::rotateToDirection(double radians) {
    // Radians become degrees for the view, e.g. π/2 gives 90.
    tileMapView_->rotateZToDegree(directionToDegree(radians), 0);
}

double TileEngineGeoImp::getDirection() const { return tileMapView_->direction(); }

void TileEngineGeoImp::stopCurrentAction() { tileMapView_->stopCurrentAction(); }

void TileEngineGeoImp::setEnableRotating(bool on) { tileMapView_->setEnableRotating(on); }

MapPoint TileEngineGeoImp::getFramePointFromLatlon(MapPoint location) {
    const MapPoint a = getActualPointFromLatlon(location);
    // Display pixels divided by the factor; getLatlonFromFramePoint multiplies by it, so the two
    // are inverses.
    return {a.x / displaySizeToFrameSizeFactor_, a.y / displaySizeToFrameSizeFactor_};
}

MapPoint TileEngineGeoImp::getActualPointFromLatlon(MapPoint location) {
    const GeoXYFloat p = tileMapView_->positionToScreenXY(locationToGeoPos(location));
    return {p.x, p.y};
}

MapPoint TileEngineGeoImp::getLatlonFromFramePoint(MapPoint point) {
    return getLatlonFromActualPoint(
        {point.x * displaySizeToFrameSizeFactor_, point.y * displaySizeToFrameSizeFactor_});
}

MapPoint TileEngineGeoImp::getLatlonFromActualPoint(MapPoint point) {
    return geoPosToLocation(tileMapView_->screenXYToPos({point.x, point.y}));
}

MapPoint TileEngineGeoImp::getCenterLatlon() {
    const auto centre = tileMapView_->getCenterPosition();
    // A default MapPoint when the view has no centre.
    return centre ? geoPosToLocation(*centre) : MapPoint{};
}

bool TileEngineGeoImp::pinPoiLabelWithPoint(MapPoint location) {
    const auto& labels = tileMapView_->labelLists;
    // False when the view has no label lists.
    return labels && labels->pinLabelWithPostion(locationToGeoPos(location));
}

void TileEngineGeoImp::setMapPoiLabelNil() {
    if (tileMapView_->labelLists) tileMapView_->labelLists->poiLabel.reset();
}

MapPoint TileEngineGeoImp::getPinLabelLatlon() const {
    const auto& labels = tileMapView_->labelLists;
    // A default MapPoint when no label is pinned.
    if (!labels || !labels->poiLabel) return {};
    return geoPosToLocation(labels->poiLabel->position());
}

std::optional<std::string> TileEngineGeoImp::getPinLabelName() const {
    const auto& labels = tileMapView_->labelLists;
    if (!labels || !labels->poiLabel) return std::nullopt;
    return labels->poiLabel->labelName();
}

float TileEngineGeoImp::getZoomLevel() { return tileMapView_->getZoomLevel(); }

void TileEngineGeoImp::refreshMapToZoomLevel(float zoomLevel) {
    // NaN and infinite levels are ignored; others are truncated to an integer.
    if (!std::isfinite(zoomLevel)) return;
    tileMapView_->refreshMapToZoomLevel(static_cast<int32_t>(zoomLevel));
}

bool TileEngineGeoImp::canZoomIn() const {
    // A level within 0.01 of the maximum counts as the maximum, e.g. MAX_ZOOMLEVEL - 0.005 cannot
    // zoom in.
    return tileMapView_->getZoomLevel() < static_cast<float>(MAX_ZOOMLEVEL) - 0.01f;
}

void TileEngineGeoImp::zoomIn() {
    tileMapView_->stopCurrentAction();
    tileMapView_->zoomIn();
}

bool TileEngineGeoImp::canZoomOut() const {
    // A level within 0.01 of the minimum counts as the minimum.
    return tileMapView_->getZoomLevel() > static_cast<float>(MIN_ZOOMLEVEL) + 0.01f;
}

void TileEngineGeoImp::zoomOut() {
    tileMapView_->stopCurrentAction();
    tileMapView_->zoomOut();
}

int32_t TileEngineGeoImp::getScopeZoomLevelWithOffset(kit::Size offset, MapPoint leftTopLonLat,
                                                      MapPoint rightBottomLonLat) {
    return tileMapView_->getScopeZoomLevelWithOffset({offset.width, offset.height},
                                                     {leftTopLonLat.x, leftTopLonLat.y},
                                                     {rightBottomLonLat.x, rightBottomLonLat.y});
}

float TileEngineGeoImp::getScopeZoomLevelWithOffsets(MapPoint offsets, MapPoint leftTopLonLat,
                                                     MapPoint rightBottomLonLat) {
    // Both float overloads go through the integer result, so they always return a whole level.
    return static_cast<float>(
        getScopeZoomLevelWithOffset(kit::Size{offsets.x, offsets.y}, leftTopLonLat, rightBottomLonLat));
}

float TileEngineGeoImp::getScopeZoomLevelWithOffset(float offset, MapPoint leftTopLonLat,
                                                    MapPoint rightBottomLonLat) {
    // The single offset is used for both width and height.
    return static_cast<float>(
        getScopeZoomLevelWithOffset(kit::Size{offset, offset}, leftTopLonLat, rightBottomLonLat));
}

void TileEngineGeoImp::zoomToLevel(float zoomLevel) {
    // Truncates the level, does nothing when the view is already there, and tells the handler of a
    // program zoom only after setZoomLevel succeeds.
    if (!std::isfinite(zoomLevel)) return;
    const auto level = static_cast<float>(static_cast<int32_t>(zoomLevel));
    if (tileMapView_->zoomLevel == level) return;
    try {
        tileMapView_->setZoomLevel(level);
    } catch (const GeoException& e) {
        GeoLogger::warn(geoFormat("TileEngine zoomToLevel %s:%s", e.name.c_str(), e.reason.c_str()));
        return;
    }
    notifyHandleProgramZoom();
}

void TileEngineGeoImp::clearTileImageCache() { tileMapView_->clearTileImageCache(); }

void TileEngineGeoImp::clearTileImageMemoryCache() { tileMapView_->clearTileImageMemoryCache(); }

std::shared_ptr<kit::Image> TileEngineGeoImp::captureView() { return tileMapView_->captureView(); }

void TileEngineGeoImp::setScaleTopLeftXY(MapPoint framePoint) {
    // Frame points are scaled by g_scale here, not by displaySizeToFrameSizeFactor_, and
    // getScaleTopLeftXY divides by it again, so the two round-trip.
    if (tileMapView_->scaleView) {
        tileMapView_->scaleView->setTopLeftXY(
            {static_cast<double>(framePoint.x) * g_scale, static_cast<double>(framePoint.y) * g_scale});
    }
    // The refresh goes straight to the view, so it happens even while drawing is off.
    tileMapView_->refreshMap();
}

MapPoint TileEngineGeoImp::getScaleTopLeftXY() const {
    if (!tileMapView_->scaleView) return {};
    const GeoXYDouble p = tileMapView_->scaleView->topLeftXY();
    return {static_cast<float>(p.x / g_scale), static_cast<float>(p.y / g_scale)};
}

float TileEngineGeoImp::directionToDegree(double radians) {
    // Example: π radians gives 180.
    return static_cast<float>(radians * 180 / M_PI);
}

void TileEngineGeoImp::notifyHandleManualZoom() {
    // Nothing happens when no handler is set.
    if (auto handler = mapEventHandler()) handler->handleManualZoom();
}

void TileEngineGeoImp::notifyHandleProgramZoom() {
    if (auto handler = mapEventHandler()) handler->handleProgramZoom();
}
