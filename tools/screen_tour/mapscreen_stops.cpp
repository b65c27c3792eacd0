// Screen tour stops of the map screen and its tools: the screen with its controls and bottom bar,
// a long press with its falling pin and bubble, the tool menu, distance measuring, the compass and
// picking a point.
#include "context/kovra_map_init.h"
#include "mapscreen/mapview/location_pin_info_view.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/select_point_on_map_view.h"
#include "mapscreen/screens/distance_measuring_controller.h"
#include "mapscreen/screens/magnetic_needle_controller.h"
#include "mapscreen/screens/map_view_controller.h"
#include "tools/screen_tour/tour.h"
#include "ui/masks/mask_view.h"

namespace {

// The map screen over the sample region: its controls and bottom bar, then a long press with its
// falling pin and bubble.
bool mapScreen(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapViewController() || !context->mapView()) return false;
    // The map screen is the tour's root, under the screen each stop starts from.
    tour.navigation->popToRootViewController(false);
    if (!tour.shoot("201_map_screen.png")) return false;
    auto& map = *context->mapView();
    if (!map.tileEngine()) return false;
    map.handleLongPressed(map.tileEngine()->getLatlonFromFramePoint({160, 240}));
    tour.ui.advance(1);
    return tour.shoot("202_map_long_press.png");
}

// The tool menu open under its button.
bool toolMenu(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapView()) return false;
    tour.navigation->popToRootViewController(false);
    tour.ui.settle(1);
    auto& map = *context->mapView();
    if (!map.toolSuitButton() || !tour.ui.tap(*map.toolSuitButton())) return false;
    tour.ui.advance(0.5);
    return map.toolSuitView() && map.toolSuitView()->isShowing() && tour.shoot("203_map_tool_menu.png");
}

// Three taps on the map measured: the path's nodes, its lines and the length over the last node.
bool distanceMeasuring(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapView()) return false;
    auto screen = std::make_shared<DistanceMeasuringController>();
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle(1);
    auto& map = *context->mapView();
    if (!map.tileEngine()) return false;
    for (MapPoint at : {MapPoint{70, 150}, MapPoint{220, 210}, MapPoint{180, 380}})
        map.handleLocationTouched(map.tileEngine()->getLatlonFromFramePoint(at));
    tour.ui.settle(1);
    return screen->locationArray().size() == 3 && tour.shoot("204_map_distance_measuring.png");
}

bool compass(Tour& tour) {
    tour.navigation->pushViewController(std::make_shared<MagneticNeedleController>(), false);
    tour.ui.settle(1);
    return tour.shoot("205_map_compass.png");
}

struct NoPointChosen : SelectPointOnMapViewDelegate {
    void didSelectPinViewText(const std::string&, MapPoint) override {}
};

// Picking the end of a route on the map, with its hint.
bool pickPoint(Tour& tour) {
    auto receiver = std::make_shared<NoPointChosen>();
    tour.navigation->pushViewController(std::make_shared<SelectPointOnMapView>(receiver, 1), false);
    tour.ui.settle(1);
    // The long-press hint goes after a few seconds.
    tour.settleSeconds = 1;
    return tour.shoot("206_map_pick_point.png");
}

TourStopRegistration mapScreenStop(201, "map screen", mapScreen);
TourStopRegistration toolMenuStop(203, "map tool menu", toolMenu);
TourStopRegistration distanceStop(204, "distance measuring", distanceMeasuring);
TourStopRegistration compassStop(205, "compass", compass);
TourStopRegistration pickPointStop(206, "picking a point on the map", pickPoint);

}  // namespace
