/*
 * Measures a path on the shared map: each map touch adds a pin, a line from the previous pin, and
 * a tip with the running total. locationArray_ holds the tapped points, mapPins_ the pins on the
 * map, and distanceArray_ one segment length per pin, with 0 for the first. viewWillDisappear
 * takes pins, lines and tip off the map but keeps locationArray_, and viewWillAppear replays it
 * through restoreAllLines. The touch observer is added in viewDidAppear and removed in
 * viewWillDisappear and the destructor.
 */
#include "mapscreen/screens/distance_measuring_controller.h"

#include <cstdio>
#include <numeric>

#include "context/auxiliary_func.h"
#include "kit/gfx/attributed_string.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/distance_measuring_view.h"
#include "context/context.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_view.h"
#include "render/poly_line.h"
#include "mapscreen/mapview/target_action_command.h"

DistanceMeasuringController::DistanceMeasuringController() { setEnableSwipeRightReturn(false); }

DistanceMeasuringController::~DistanceMeasuringController() { MapView::removeMapViewTouchObserver(this); }

MapViewHandle& DistanceMeasuringController::mapHandle() {
    // The map is borrowed on first use and kept. While there is no map view the handle stays
    // empty, and the next call tries again.
    if (!mapHandle_)
        if (auto map = Context::current().mapView()) mapHandle_ = map->borrow();
    return mapHandle_;
}

std::string DistanceMeasuringController::pathLengthText(double metres) {
    char text[64];
    // Above 1000 metres the value is divided by 1000 and printed with the first unit; for example,
    // 1234.5 gives 1.23. Exactly 1000 stays in the second unit as 1000.00.
    if (metres > 1000.0) {
        std::snprintf(text, sizeof text, "%0.2f千米", metres / 1000);
    } else {
        std::snprintf(text, sizeof text, "%0.2f米", metres);
    }
    return text;
}

std::string DistanceMeasuringController::lineName(size_t index) const {
    char name[96];
    // Index, stack depth and 0 are joined with no separator; for example, index 3 at depth 2 gives
    // DistanceMeasuringLine320. Segment lines are named by the index of their end pin.
    std::snprintf(name, sizeof name, "DistanceMeasuringLine%zu%u%u", index, viewControllerCount_, 0u);
    return name;
}

void DistanceMeasuringController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("测距");
    setRightButtonItemWithTitleArray({"撤销", "清空"});
    view_ = std::make_shared<DistanceMeasuringView>(view()->bounds());
    view()->addSubview(view_);
    // The stack depth at load goes into every line name.
    if (kit::NavigationController* nav = navigationController())
        viewControllerCount_ = static_cast<uint32_t>(nav->viewControllers().size());
}

void DistanceMeasuringController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    view_->viewWillAppear();
    if (mapPins_.count() < 2) {
        mapHandle().hideTip();
    } else {
        showLastMapPinTip();
        if (auto tip = Context::current().mapTip()) tip->resetBasePoint();
    }
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    auto map = Context::current().mapView();
    if (map) {
        map->setNeedPopLocationPinViewTouchResult(false);
        map->setNeedPopLocationPinViewLongPressResult(false);
        map->removeLocationPinInfoViewNotMapPoiPin();
        map->hideClearButton(true);
    }
    restoreAllLines();
    if (map) {
        map->refreshMapImmediately();
        map->hideToolSuitButton(true);
        map->hideBottomBarView(true, true);
    }
}

void DistanceMeasuringController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("EJ");
    view_->viewDidAppear();
    std::weak_ptr<DistanceMeasuringController> weak =
        std::static_pointer_cast<DistanceMeasuringController>(shared_from_this());
    MapView::addMapViewTouchObserver(shared_from_this(), [weak](const kit::Notification& n) {
        if (auto self = weak.lock()) self->handleLocationTouchedNotification(n);
    });
}

void DistanceMeasuringController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context::current().addRecord("EJD");
    MapView::removeMapViewTouchObserver(this);
    view_->viewWillDisappear();
    auto map = Context::current().mapView();
    if (map) {
        map->setNeedPopLocationPinViewTouchResult(true);
        map->setNeedPopLocationPinViewLongPressResult(true);
        Context& c = Context::current();
        // A location pin info view is put back only when a long press, touch or locating is active
        // and a pin location is stored.
        if ((c.getIsLongPress() || c.getIsTouch() || c.getIsLocating()) && c.getMapPinLocation()) {
            map->addLocationPinInfoViewWithLocation(
                {static_cast<float>(c.getMapPinLocation()->first), static_cast<float>(c.getMapPinLocation()->second)});
        }
    }
    clear();
    if (map) map->hideToolSuitButton(false);
}

void DistanceMeasuringController::rightButtonItemClicked(kit::Control* sender) {
    if (!sender) return;
    const int tag = sender->tag;
    // Tag 0 undoes the last point. Tag 1 also forgets the stored taps, so nothing is replayed on
    // the next appear.
    if (tag == 0) {
        Context::current().addRecord("EJB");
        undo();
    } else if (tag == 1) {
        Context::current().addRecord("EJC");
        locationArray_.clear();
        clear();
    }
}

void DistanceMeasuringController::handleLocationTouchedNotification(const kit::Notification& n) {
    const kit::Point* p = n.object.point();
    // Notifications without a point are ignored.
    if (!p) return;
    Context::current().addRecord("EJA");
    const MapPoint location{p->x, p->y};
    locationArray_.push_back(location);
    addLineWithLocation(location);
}

void DistanceMeasuringController::addLineWithLocation(MapPoint location) {
    addPinWithLocation(location);
    addLine();
}

void DistanceMeasuringController::addPinWithLocation(MapPoint p) {
    double d = 0;
    // The segment length runs from the previous pin to the new point, and is 0 for the first pin.
    // The label shows the sum; for example, segments 0, 300 and 850 give 1150, shown as 1.15.
    if (auto last = mapPins_.getLastMapPin())
        d = AuxiliaryFunc::getDistanceBetweenLonlat({last->location.x, last->location.y}, {p.x, p.y});
    distanceArray_.push_back(d);
    const double total = std::accumulate(distanceArray_.begin(), distanceArray_.end(), 0.0);
    auto text = std::make_shared<kit::AttributedString>(pathLengthText(total), kit::Font::system(13), kit::Color::black());
    if (auto last = mapPins_.getLastMapPin()) last->setImage(Context::current().image("trafficNodeImage"));
    // The count before adding is the new pin's index, which its tap command sends back. The
    // previous last pin has already been given the node picture.
    const int index = static_cast<int>(mapPins_.count());
    std::weak_ptr<DistanceMeasuringController> weak =
        std::static_pointer_cast<DistanceMeasuringController>(shared_from_this());
    auto command = std::make_shared<TargetActionCommand>(
        [weak](const kit::Value& v) {
            if (auto self = weak.lock()) self->clickTrafficNodeAction(static_cast<int>(v.toInt()));
        },
        kit::Value(index));
    auto pin = MapPin::initWithImage(Context::current().image("trafficFillNodeImage"), p, 0, 0, command);
    mapHandle().addPin(pin);
    mapPins_.addMapPin(pin);
    pin->setStr(text);
    showLastMapPinTip();
}

void DistanceMeasuringController::addLine() {
    const size_t n = mapPins_.count();
    if (n < 2) return;
    PolyLine line(0x0090FF, 7.0f, 1.0f);
    line.addLocation(mapPins_.pins[n - 2]->location);
    line.addLocation(mapPins_.pins[n - 1]->location);
    // The line joins the last two pins and is named by the newer pin's index, which undo uses to
    // remove it.
    mapHandle().addLines(line, lineName(n - 1));
}

void DistanceMeasuringController::restoreAllLines() {
    for (const MapPoint& p : locationArray_) addLineWithLocation(p);
}

void DistanceMeasuringController::showLastMapPinTip() {
    if (mapPins_.count() < 2) return;
    setMapTipViewAction(mapPins_.getLastMapPin());
    if (auto tip = Context::current().mapTip()) tip->makeWholeMapTipViewVisible();
}

void DistanceMeasuringController::setMapTipViewAction(const std::shared_ptr<MapPin>& pin) {
    if (!pin) return;
    mapHandle().showTip(pin->str, pin->location, 2.0f);
}

void DistanceMeasuringController::clickTrafficNodeAction(int index) {
    // Only a tap on the last pin shows the tip.
    if (mapPins_.count() > 0 && static_cast<size_t>(index) == mapPins_.count() - 1) showLastMapPinTip();
}

void DistanceMeasuringController::undo() {
    if (mapPins_.count() == 0) return;
    if (!locationArray_.empty()) locationArray_.pop_back();
    auto removed = mapPins_.getLastMapPin();
    mapPins_.removeLastMapPin();
    if (auto last = mapPins_.getLastMapPin()) last->setImage(removed->image);
    mapHandle().removeLineByName(lineName(mapPins_.count()));
    if (auto engine = Context::current().tileEngine()) engine->refreshMap();
    distanceArray_.pop_back();
    mapHandle().removePin(removed);
    if (mapPins_.count() < 2) {
        mapHandle().hideTip();
    } else {
        setMapTipViewAction(mapPins_.getLastMapPin());
    }
}

void DistanceMeasuringController::removeAllLines() {
    // Removes the names for every index below the pin count, which covers each segment line.
    for (size_t i = 0; i < mapPins_.count(); ++i) mapHandle().removeLineByName(lineName(i));
}

void DistanceMeasuringController::clear() {
    // With no pins nothing is done. locationArray_ is kept here, so only rightButtonItemClicked's
    // tag 1 forgets the taps.
    if (mapPins_.count() == 0) return;
    removeAllLines();
    if (auto engine = Context::current().tileEngine()) engine->refreshMap();
    distanceArray_.clear();
    for (const auto& pin : mapPins_.pins) mapHandle().removePin(pin);
    mapPins_.clearPin();
    mapHandle().hideTip();
}
