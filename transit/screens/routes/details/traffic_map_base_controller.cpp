/*
 * Draws one route plan on the shared map for a screen and takes it away again: a pin per node and
 * a line per step, with the map fitted to the box around all step points.
 * setResultMapInitStateWithTrafficPlan runs the steps in the order the fit needs: build the box,
 * fit, clear the old drawing, then draw. pinAndLineAdded_ stops drawing or removal from running
 * twice. Pins are kept in mapPins_ as well as on the map so that removal can find them. A
 * distance-measuring notice sets retainPinAndLine_ and shouldNoResponsed_; the first keeps the
 * drawing through the next disappearance, and subclasses check the second to ignore pin taps.
 */
#include "transit/screens/routes/details/traffic_map_base_controller.h"

#include <algorithm>
#include <cstdio>

#include "context/context.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/target_action_command.h"
#include "render/tile_engine.h"
#include "transit/records/traffic_step.h"
#include "context/context.h"

TrafficMapBaseController::TrafficMapBaseController() = default;

TrafficMapBaseController::~TrafficMapBaseController() { removePinAndLines(); }

void TrafficMapBaseController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    shouldNoResponsed_ = false;
    // The observer captures only a weak pointer, so it does not keep the screen alive and skips a
    // screen already gone.
    std::weak_ptr<TrafficMapBaseController> weak =
        std::static_pointer_cast<TrafficMapBaseController>(shared_from_this());
    MapView::addMapViewDistanceMeasuringObserver(shared_from_this(), [weak](const kit::Notification&) {
        if (auto screen = weak.lock()) screen->handleDistanceMeasuringMessage();
    });
}

void TrafficMapBaseController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The retain flag is used once: after a distance-measuring notice the drawing stays through
    // this disappearance and the flag is cleared, so the next disappearance removes it.
    if (retainPinAndLine_)
        retainPinAndLine_ = false;
    else
        removePinAndLines();
    MapView::removeMapViewDistanceMeasuringObserver(static_cast<kit::ViewController*>(this));
}

void TrafficMapBaseController::handleDistanceMeasuringMessage() {
    retainPinAndLine_ = true;
    shouldNoResponsed_ = true;
}

// ---- drawing rules ----

kit::Point TrafficMapBaseController::nodeLocation(const TrafficPlan& plan, int node) {
    const int steps = static_cast<int>(plan.trafficStepArray.size());
    // Negative nodes give the start and nodes past the last step give the end; e.g. with 3 steps,
    // node 4 and above are the end.
    if (node <= 0) return plan.startLocation;
    if (node > steps) return plan.endLocation;
    // A step without points stands where the node before it stands, never at the zero point.
    for (int k = node; k >= 1; --k) {
        // Example: node 3 reads step 2; if that step has no points, step 1's first point is used,
        // and if no earlier step has points the start is used.
        const auto& step = plan.trafficStepArray[static_cast<size_t>(k - 1)];
        if (step && !step->lonArray.empty() && !step->latArray.empty()) return {step->lonArray[0], step->latArray[0]};
    }
    return plan.startLocation;
}

std::string TrafficMapBaseController::pinImageName(const TrafficPlan& plan, int node) {
    const int steps = static_cast<int>(plan.trafficStepArray.size());
    // Nodes 0 and 1 both take the green image; e.g. with 3 steps, nodes 0 and 1 are green, 2 and 3
    // take a step image and 4 is red.
    if (node <= 1) return "pinDownGreenImage";
    if (node > steps) return "pinDownRedImage";
    // For plan type 2, a step whose description contains the localized on-foot text gets the
    // walking image; an empty localized text never matches, so every step then gets the bus image.
    if (plan.trafficPlanType == 2) {
        const auto& step = plan.trafficStepArray[static_cast<size_t>(node - 1)];
        const std::string walk = Context::current().text("onFootAbout");
        const bool walking = step && step->stepDescription && !walk.empty() &&
                             step->stepDescription->find(walk) != std::string::npos;
        return walking ? "busPlanWalkNodeImage" : "busPlanBusNodeImage";
    }
    return "trafficNodeImage";
}

PolyLine TrafficMapBaseController::stepLine(const TrafficPlan& plan, int step, uint32_t color) {
    PolyLine line(color, kLineWidth, 1.0f);
    const auto& steps = plan.trafficStepArray;
    // An out-of-range or null step gives a line with its color and width but no points.
    if (step < 0 || static_cast<size_t>(step) >= steps.size() || !steps[static_cast<size_t>(step)]) return line;
    const TrafficStep& s = *steps[static_cast<size_t>(step)];
    // Coordinates pair by index up to the shorter array, so surplus longitudes or latitudes are
    // dropped.
    const size_t count = std::min(s.lonArray.size(), s.latArray.size());
    for (size_t j = 0; j < count; ++j) line.addLocation({s.lonArray[j], s.latArray[j]});
    if (static_cast<size_t>(step) + 1 < steps.size() && steps[static_cast<size_t>(step) + 1]) {
        const TrafficStep& next = *steps[static_cast<size_t>(step) + 1];
        if (!next.lonArray.empty() && !next.latArray.empty()) line.addLocation({next.lonArray[0], next.latArray[0]});
    }
    return line;
}

std::string TrafficMapBaseController::getTrafficLineNameByIndex(int index) {
    char name[32];
    // The name ties a step to its line on the map so it can be recolored by name later; e.g. index
    // 2 gives "traffic_2".
    std::snprintf(name, sizeof name, "traffic_%d", index);
    return name;
}

// ---- pins and lines ----

std::shared_ptr<MapPin> TrafficMapBaseController::makeNodePin(const std::string& imageName, kit::Point location,
                                                              int node, void (*tap)(TrafficMapBaseController&, int)) {
    auto self = std::static_pointer_cast<TrafficMapBaseController>(shared_from_this());
    // The tap is a plain function pointer, so only captureless lambdas fit; the node travels as
    // the command's value and is turned back into an int for the call.
    auto command = TargetActionCommand::initWithTarget<TrafficMapBaseController>(
        self, [tap](TrafficMapBaseController& screen, const kit::Value& param) { tap(screen, static_cast<int>(param.toInt())); },
        kit::Value(node));
    return MapPin::initWithImage(Context::current().image(imageName), {location.x, location.y}, 0, 0, command);
}

MapViewHandle& TrafficMapBaseController::mapHandle() {
    // Without a map view the handle stays empty and the borrow is tried again on the next call.
    if (!mapHandle_)
        if (auto map = Context::current().mapView()) mapHandle_ = map->borrow();
    return mapHandle_;
}

void TrafficMapBaseController::addPinToMap(const std::shared_ptr<MapPin>& pin) {
    mapHandle().addPin(pin);
    // removePinAndLines removes exactly the pins listed in mapPins_.
    mapPins_.addMapPin(pin);
}

void TrafficMapBaseController::addOverlayItemWithTrafficPlan(const std::shared_ptr<TrafficPlan>& plan) {
    if (!plan) return;
    const int nodes = nodeCount(*plan);
    for (int node = 0; node < nodes; ++node) {
        addPinToMap(makeNodePin(pinImageName(*plan, node), nodeLocation(*plan, node), node,
                                [](TrafficMapBaseController& screen, int n) { screen.clickTrafficNodeAction(n); }));
    }
}

void TrafficMapBaseController::addLinesWithTrafficPlan(const TrafficPlan* plan) {
    MapViewHandle& map = mapHandle();
    if (!map) return;
    // Also the lines of other screens: one route at a time on the shared map.
    map.removeEveryLine();
    if (!plan) return;
    for (size_t i = 0; i < plan->trafficStepArray.size(); ++i)
        map.addLines(stepLine(*plan, static_cast<int>(i), kLineColor), getTrafficLineNameByIndex(static_cast<int>(i)));
}

void TrafficMapBaseController::addPinAndLinesWithTrafficPlan(const std::shared_ptr<TrafficPlan>& plan) {
    if (pinAndLineAdded_ || !plan) return;
    addOverlayItemWithTrafficPlan(plan);
    addLinesWithTrafficPlan(plan.get());
    pinAndLineAdded_ = true;
}

void TrafficMapBaseController::removePinAndLines() {
    if (!pinAndLineAdded_) return;
    // Without a map handle nothing is taken off the map, but the pin record and the flag are still
    // reset, so a later add draws anew.
    if (MapViewHandle& map = mapHandle()) {
        map.removeEveryLine();
        if (auto engine = Context::current().tileEngine()) engine->refreshMap();
        for (const auto& pin : mapPins_.pins) map.removePin(pin);
    }
    mapPins_.clearPin();
    pinAndLineAdded_ = false;
}

// ---- the box and the fit ----

void TrafficMapBaseController::comparePoint(kit::Point p) {
    // Left-top keeps the smallest x and the largest y; right-bottom keeps the largest x and the
    // smallest y. The else branches are enough because boxPoint seeds both corners with the first
    // point; e.g. box (10,5)-(10,5) and point (8,7) move left to 8 and top to 7.
    if (p.x <= leftTopPoint_.x)
        leftTopPoint_.x = p.x;
    else if (p.x >= rightBottomPoint_.x)
        rightBottomPoint_.x = p.x;
    if (p.y >= leftTopPoint_.y)
        leftTopPoint_.y = p.y;
    else if (p.y <= rightBottomPoint_.y)
        rightBottomPoint_.y = p.y;
}

void TrafficMapBaseController::boxPoint(kit::Point point, bool& first) {
    if (first) {
        leftTopPoint_ = rightBottomPoint_ = point;
        first = false;
    } else {
        comparePoint(point);
    }
}

void TrafficMapBaseController::setMaxMinLonlatWithTrafficPlan(const TrafficPlan* plan) {
    if (!plan) return;
    // If no step has points, the box keeps its earlier corners.
    bool first = true;
    for (const auto& step : plan->trafficStepArray) {
        if (!step) continue;
        const size_t count = std::min(step->lonArray.size(), step->latArray.size());
        for (size_t j = 0; j < count; ++j) boxPoint({step->lonArray[j], step->latArray[j]}, first);
    }
}

void TrafficMapBaseController::fitMapToBox() {
    if (MapEngine* engine = Context::current().mapEngine().get())
        engine->setScopeAndMoveWithleftTopPoint({leftTopPoint_.x, leftTopPoint_.y},
                                                {rightBottomPoint_.x, rightBottomPoint_.y},
                                                MapPoint{kFitOffsetX, kFitOffsetY});
}

void TrafficMapBaseController::setResultMapInitStateWithTrafficPlan(const std::shared_ptr<TrafficPlan>& plan) {
    // The box must be built before the fit. The old drawing must be removed so that the guard in
    // addPinAndLinesWithTrafficPlan lets the new plan draw.
    setMaxMinLonlatWithTrafficPlan(plan.get());
    fitMapToBox();
    removePinAndLines();
    addPinAndLinesWithTrafficPlan(plan);
}
