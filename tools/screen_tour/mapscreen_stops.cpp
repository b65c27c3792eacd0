// Screen tour stops of the map screen.
#include "context/kovra_map_init.h"
#include "mapscreen/mapview/location_pin_info_view.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/screens/map_view_controller.h"
#include "tools/screen_tour/tour.h"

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

TourStopRegistration mapScreenStop(201, "map screen", mapScreen);

}  // namespace
