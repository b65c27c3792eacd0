// The distance-measuring screen: taps on the borrowed map drop nodes joined by lines, and a
// bubble over the last node reads the path's length; undo and clear in the navigation bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/map_engine.h"
#include "kit/runloop/notification_center.h"
#include "mapscreen/mapview/map_pins.h"
#include "mapscreen/mapview/map_screen_navigation.h"
#include "mapscreen/mapview/map_view_handle.h"
#include "ui/base/base_view_controller.h"

class DistanceMeasuringView;

class DistanceMeasuringController : public BaseViewController, public DistanceMeasuringScreen {
public:
    DistanceMeasuringController();
    ~DistanceMeasuringController() override;
    std::string className() const override { return "DistanceMeasuringController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The sender's tag: 0 undo, 1 clear.
    void rightButtonItemClicked(kit::Control* sender) override;
    void handleLocationTouchedNotification(const kit::Notification& notification);
    void addLineWithLocation(MapPoint location);
    void restoreAllLines();
    void undo();
    void clear();
    void removeAllLines();
    void showLastMapPinTip();
    void clickTrafficNodeAction(int index);

    // "%0.2f%@": metres up to 1000, kilometres above.
    static std::string pathLengthText(double metres);
    std::string lineName(size_t index) const;

    const std::vector<MapPoint>& locationArray() const { return locationArray_; }
    const MapPins& mapPins() const { return mapPins_; }
    const std::vector<double>& distanceArray() const { return distanceArray_; }
    const std::shared_ptr<DistanceMeasuringView>& distanceMeasuringView() const { return view_; }

private:
    void addPinWithLocation(MapPoint location);
    void addLine();
    void setMapTipViewAction(const std::shared_ptr<MapPin>& pin);
    // The screen's loan of the shared map view, taken on first use: its nodes, segments and tip.
    MapViewHandle& mapHandle();

    std::shared_ptr<DistanceMeasuringView> view_;
    std::vector<MapPoint> locationArray_;
    MapPins mapPins_;
    std::vector<double> distanceArray_;
    uint32_t viewControllerCount_ = 0;
    MapViewHandle mapHandle_;
};
