// The base of screens that put one route plan on the shared map: a pin per node (start, one per
// step, end), a blue line per step, the map fitted to the plan; all taken away again when the
// screen goes, unless the distance-measuring tool was just chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mapscreen/mapview/map_pins.h"
#include "mapscreen/mapview/map_view_handle.h"
#include "render/poly_line.h"
#include "transit/records/traffic_plan.h"
#include "ui/base/base_view_controller.h"

class TrafficMapBaseController : public BaseViewController {
public:
    static constexpr uint32_t kLineColor = 0x0090FF;
    static constexpr uint32_t kCurrentLineColor = 0xFF4F47;
    static constexpr float kLineWidth = 7.0f;
    static constexpr float kFitOffsetX = 30.0f, kFitOffsetY = 165.0f;
    static constexpr const char* kPinOverlay = "PIN_OVERLAY";

    TrafficMapBaseController();
    ~TrafficMapBaseController() override;
    std::string className() const override { return "TrafficMapBaseController"; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Nothing when pins are on the map already or for no plan.
    void addPinAndLinesWithTrafficPlan(const std::shared_ptr<TrafficPlan>& plan);
    void removePinAndLines();
    void handleDistanceMeasuringMessage();
    void comparePoint(kit::Point point);
    void setMaxMinLonlatWithTrafficPlan(const TrafficPlan* plan);
    // Fits the map to the plan, then draws fresh pins and lines.
    virtual void setResultMapInitStateWithTrafficPlan(const std::shared_ptr<TrafficPlan>& plan);
    void addOverlayItemWithTrafficPlan(const std::shared_ptr<TrafficPlan>& plan);
    // The pins' tap; subclasses react.
    virtual void clickTrafficNodeAction(int node) { (void)node; }
    static std::string getTrafficLineNameByIndex(int index);
    void addLinesWithTrafficPlan(const TrafficPlan* plan);

    // The drawing rules every route map shares. A plan of n steps has n + 2 nodes.
    static int nodeCount(const TrafficPlan& plan) { return static_cast<int>(plan.trafficStepArray.size()) + 2; }
    // Node 0 the start, k the first point of step k - 1 (a step without points keeps the node
    // before it), n + 1 the end.
    static kit::Point nodeLocation(const TrafficPlan& plan, int node);
    static std::string pinImageName(const TrafficPlan& plan, int node);
    // Step i's points and the first point of step i + 1, so that consecutive lines meet.
    static PolyLine stepLine(const TrafficPlan& plan, int step, uint32_t color);
    // Fits the shared map to the box with the route margins.
    void fitMapToBox();

    const MapPins& mapPins() const { return mapPins_; }
    bool pinAndLineAdded() const { return pinAndLineAdded_; }
    bool shouldNoResponsed() const { return shouldNoResponsed_; }
    kit::Point leftTopPoint() const { return leftTopPoint_; }
    kit::Point rightBottomPoint() const { return rightBottomPoint_; }

protected:
    // The pin of a node: its image, position and a tap command calling the node's action.
    std::shared_ptr<MapPin> makeNodePin(const std::string& imageName, kit::Point location, int node,
                                        void (*tap)(TrafficMapBaseController&, int));
    void addPinToMap(const std::shared_ptr<MapPin>& pin);
    // Starts the box at the point (first) or widens it.
    void boxPoint(kit::Point point, bool& first);
    // The screen's loan of the shared map view, taken on first use; its pins and lines go with it.
    MapViewHandle& mapHandle();

    bool shouldNoResponsed_ = false;
    bool retainPinAndLine_ = false;
    MapPins mapPins_;
    bool pinAndLineAdded_ = false;
    kit::Point leftTopPoint_{}, rightBottomPoint_{};
    MapViewHandle mapHandle_;
};
