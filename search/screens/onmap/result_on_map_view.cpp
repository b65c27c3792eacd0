/*
 * Drives the results view's pins on the shared map: it builds them from the data source, picks a
 * zoom that fits them around the current result, moves the map to a result and re-images the pins
 * so the current one stands out. Appearing rebuilds the pins and moves the map, but only until the
 * view first disappears. Disappearing removes the pin views through the borrowed map handle,
 * unless a distance-measuring message arrived while shown. Pin taps and finished pans call back
 * through weak pointers, so a view that is gone is never called. Each move ends by asking the
 * delegate to show the tip for that result.
 */
#include "search/screens/onmap/result_on_map_view.h"

#include <algorithm>
#include <numeric>

#include "context/context.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/target_action_command.h"
#include "render/tile_engine.h"

// The hook's answer is ignored. With no picture name, the pin gets a null image and no skin lookup
// is made.
std::shared_ptr<kit::Image> ResultOnMapViewDataSource::overlayImage(int index, int currentIndex) {
    showIndexLabel(index);
    auto name = overlayImageName(index, currentIndex);
    return name ? Context::current().image(*name) : nullptr;
}

ResultOnMapView::ResultOnMapView(const kit::Rect& frame, std::weak_ptr<ResultOnMapViewDelegate> delegate,
                                 std::shared_ptr<ResultOnMapViewDataSource> dataSource,
                                 std::shared_ptr<PlaceObject> basePlace)
    : kit::View(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)),
      basePlace_(std::move(basePlace)) {
    // The grey background is set only when a skin is present; otherwise the default colour stays.
    if (Context::current().skin()) backgroundColor = kit::Color::rgb(0xE0E0E0);
    userInteractionEnabled = true;
    // Turns manual zoom off on the shared map, so that moveMapToPoiImageViewWithIndex applies the
    // computed zoom level when the results first show.
    if (auto map = Context::current().mapView()) map->setManualZoom(false);
}

std::shared_ptr<ResultOnMapView> ResultOnMapView::initWithFrame(const kit::Rect& frame,
                                                                std::weak_ptr<ResultOnMapViewDelegate> delegate,
                                                                std::shared_ptr<ResultOnMapViewDataSource> dataSource,
                                                                std::shared_ptr<PlaceObject> basePlace) {
    // The engine's register needs the view already owned by a shared_ptr, and it keeps the view
    // alive until it is deregistered. With no engine, nothing registers the view.
    auto view = std::make_shared<ResultOnMapView>(frame, std::move(delegate), std::move(dataSource), std::move(basePlace));
    if (MapEngine* engine = Context::current().mapEngine().get()) engine->registerObject(view);
    return view;
}

ResultOnMapView::~ResultOnMapView() {
    // Uses the member handle directly rather than mapHandle(), so destruction never borrows the
    // map.
    mapHandle_.removePinImageViews(mapPins_);
    // The register holds the view strongly, so a view still registered is never destroyed:
    // the owner deregisters it (see ResultOnMapController).
}

MapViewHandle& ResultOnMapView::mapHandle() {
    // Borrows on first use and tries again on each call while no map view exists, so the handle
    // stays empty until one does.
    if (!mapHandle_)
        if (auto map = Context::current().mapView()) mapHandle_ = map->borrow();
    return mapHandle_;
}

void ResultOnMapView::viewWillAppear() {
    // A distance-measuring message received while shown skips one rebuild: the pins and map stay
    // as they were. The flag is then cleared for the next appearance.
    if (!shouldNoResponsed_) setViewState();
    shouldNoResponsed_ = false;
    // The observer holds only a weak pointer and never keeps the view alive; viewWillDisappear
    // removes it again.
    std::weak_ptr<ResultOnMapView> weak = std::static_pointer_cast<ResultOnMapView>(shared_from_this());
    MapView::addMapViewDistanceMeasuringObserver(shared_from_this(), [weak](const kit::Notification&) {
        if (auto v = weak.lock()) v->handleDistanceMeasuringMessage();
    });
}

void ResultOnMapView::viewWillDisappear() {
    // Set on every disappearance and never cleared here. After the first disappearance,
    // setViewState still rebuilds the pins but leaves the map where it is.
    shouldNotMoveMapWhenNextAppear_ = true;
    MapView::removeMapViewDistanceMeasuringObserver(this);
    // While a distance measurement is reported, the pins stay on the map.
    if (shouldNoResponsed_) return;
    mapHandle().removePinImageViews(mapPins_);
    mapPins_.clearPin();
}

void ResultOnMapView::setViewState() {
    addOverlayItems();
    const int count = dataSource_ ? dataSource_->resultCount() : 0;
    if (count == 0) return;  // nothing to show: the map stays where it is
    // An unset index (-1) takes the data source's firstIndexInArray, and any index outside
    // 0..count-1 falls back to 0. For example, count 5 with firstIndexInArray 7 gives 0.
    if (curIndex_ == -1) curIndex_ = dataSource_->firstIndexInArray;
    if (curIndex_ < 0 || curIndex_ >= count) curIndex_ = 0;
    // A single result gets the fixed zoom 16; setZoomLevel only runs with two or more results.
    if (count < 2) {
        zoomLevel_ = 16;
    } else {
        setZoomLevel();
    }
    if (!shouldNotMoveMapWhenNextAppear_) moveMapToPoiImageViewWithIndex(curIndex_, false);
}

void ResultOnMapView::addOverlayItems() {
    // Starts from an empty pin set and index map each time, so repeated appearances do not pile up
    // pins.
    mapPins_.clearPin();
    resultIdxToMapPinIdx_.clear();
    const int count = dataSource_ ? dataSource_->resultCount() : 0;
    std::weak_ptr<ResultOnMapView> weak = std::static_pointer_cast<ResultOnMapView>(shared_from_this());
    std::vector<std::shared_ptr<MapPin>> pins;
    for (int i = 0; i < count; ++i) {
        // Each command carries its result index as a value and calls back through a weak pointer,
        // so a tap after the view is gone does nothing.
        auto command = std::make_shared<TargetActionCommand>(
            [weak](const kit::Value& v) {
                if (auto self = weak.lock()) self->handlePinTouchedOfIndex(static_cast<int>(v.toInt()));
            },
            kit::Value(i));
        auto pin = MapPin::initWithImage(dataSource_->overlayImage(i, curIndex_), dataSource_->location(i), command);
        // The tag keeps the result index through the sort; the index map and
        // redrawMapPinsWithIndex rely on it.
        pin->setTag(i);
        pin->setShowFocusAnimation(true);
        pins.push_back(pin);
    }
    // North to south; equal latitudes keep their list order.
    std::stable_sort(pins.begin(), pins.end(),
                     [](const auto& a, const auto& b) { return a->location.y > b->location.y; });
    // Maps each result index to its position in the sorted set. For example, results at latitudes
    // 30, 40, 35 sort to 40, 35, 30, giving 0→2, 1→0, 2→1.
    for (size_t k = 0; k < pins.size(); ++k) {
        resultIdxToMapPinIdx_[pins[k]->tag] = static_cast<int>(k);
        mapPins_.addMapPin(pins[k]);
    }
    // The base place pin goes last and has no command, so it gets no index-map entry and
    // redrawMapPinsWithIndex skips it.
    if (basePlace_) {
        auto base = MapPin::initWithImage(Context::current().image("basePlaceImage"),
                                          {static_cast<float>(basePlace_->longitude), static_cast<float>(basePlace_->latitude)},
                                          nullptr);
        mapPins_.addMapPin(base);
    }
    mapHandle().addPinImageViews(mapPins_);
}

void ResultOnMapView::setZoomLevel() {
    // The box covers every pin, the base place included: x gives west and east, y gives north and
    // south.
    if (mapPins_.count() == 0) return;
    float west = mapPins_.pins[0]->location.x, east = west;
    float north = mapPins_.pins[0]->location.y, south = north;
    for (size_t i = 1; i < mapPins_.count(); ++i) {
        const MapPoint p = mapPins_.pins[i]->location;
        if (p.x <= west) {
            west = p.x;
        } else if (p.x >= east) {
            east = p.x;
        }
        if (p.y >= north) {
            north = p.y;
        } else if (p.y <= south) {
            south = p.y;
        }
    }
    // Widens the box on the far side so that the current result sits at its centre. For example, x
    // from 10 to 20 with the current result at 12 gives g = 12 - 15 = -3, so west becomes 10 - 6 =
    // 4, and the box 4..20 is centred on 12.
    const MapPoint current = dataSource_->location(curIndex_);
    const float g = current.x - (west + east) / 2;
    if (g < 0) {
        west += 2 * g;
    } else {
        east += 2 * g;
    }
    const float h = current.y - (north + south) / 2;
    if (h < 0) {
        south += 2 * h;
    } else {
        north += 2 * h;
    }
    leftTopLocation_ = {west, north};
    rightBottomLocation_ = {east, south};
    // Without an engine, the zoom falls back to 16.
    MapEngine* engine = Context::current().mapEngine().get();
    zoomLevel_ = engine ? static_cast<int>(engine->getScopeZoomLevelWithleftTopPoint(leftTopLocation_, rightBottomLocation_, 36))
                        : 16;
}

void ResultOnMapView::moveMapToPoiImageViewWithIndex(int index, bool animated) {
    auto map = Context::current().mapView();
    MapEngine* engine = Context::current().mapEngine().get();
    if (map) map->enterCommonStateIfNot();
    curIndex_ = index;
    if (map) {
        // The index map turns the result index into the pin position that bringPinToFront takes;
        // an index with no pin is skipped.
        auto at = resultIdxToMapPinIdx_.find(index);
        if (at != resultIdxToMapPinIdx_.end()) map->getMapPinOverlay()->bringPinToFront(at->second);
        // Zooms only while manual zoom is off, then puts the flag back to its value before the
        // zoom, whatever zoomToLevel did to it.
        if (!map->manualZoom && engine) {
            const bool before = map->manualZoom;
            engine->zoomToLevel(static_cast<float>(zoomLevel_));
            map->setManualZoom(before);
        }
    }
    if (!engine) return;
    const MapPoint target = dataSource_->location(index);
    // An animated pan redraws the pins only when it ends, and only if the view still exists and is
    // still registered. A jump redraws at once.
    if (animated) {
        std::weak_ptr<ResultOnMapView> weak = std::static_pointer_cast<ResultOnMapView>(shared_from_this());
        engine->panToLocation(target, [weak, index] {
            auto self = weak.lock();
            MapEngine* e = Context::current().mapEngine().get();
            // A pan that ends after the view left the register touches nothing.
            if (self && e && e->isRegistered(self)) self->redrawMapPinsWithIndex(index);
        });
    } else {
        engine->moveMapToLocation(target);
        redrawMapPinsWithIndex(index);
    }
    // A non-empty city name from the engine becomes the selected city; an empty or missing one
    // changes nothing.
    if (auto city = engine->getCurrentCityName(); city && !city->empty()) Context::current().setSelectedCity(*city);
    if (auto d = delegate_.lock()) d->showTipViewOfPinIndex(index);
}

// Unless the user zoomed by hand, the zoom is raised to at least 16 (12 becomes 16, 17 stays 17)
// before the animated move.
void ResultOnMapView::moveMapToMapPinWithIndex(int index) {
    curIndex_ = index;
    auto map = Context::current().mapView();
    if (!map || !map->manualZoom) zoomLevel_ = std::max(zoomLevel_, 16);
    moveMapToPoiImageViewWithIndex(index, true);
}

// Only result pins, those with a command, change picture: the one whose tag equals index gets
// placePoiImage, and every other gets poiImage. Each is shown and synced to the overlay.
void ResultOnMapView::redrawMapPinsWithIndex(int index) {
    auto map = Context::current().mapView();
    if (!map) return;
    auto overlay = map->getMapPinOverlay();
    std::shared_ptr<MapPin> current;
    for (const auto& pin : mapPins_.pins) {
        if (!pin->clickCommand) continue;
        pin->setImage(Context::current().image(pin->tag == index ? "placePoiImage" : "poiImage"));
        pin->setHidden(false);
        overlay->syncronizeMapPin(pin);
        if (pin->tag == index) current = pin;
    }
    // If no pin carries that tag, current stays null and is passed as null.
    overlay->focusAndPopupWithMapPin(current);
}

void ResultOnMapView::handlePinTouchedOfIndex(int index) {
    // Taps are ignored while a distance measurement is reported. The pins are redrawn only when
    // the delegate still exists, after it has shown the tip.
    if (shouldNoResponsed_) return;
    Context::current().addRecord("SDA");
    curIndex_ = index;
    if (auto d = delegate_.lock()) {
        d->showTipViewOfPinIndex(index);
        redrawMapPinsWithIndex(index);
    }
}
