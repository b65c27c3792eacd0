/*
 * Fills the root map screen with the context's shared map view and top bar, and hides the
 * navigation bar each time the screen is about to appear.
 */
#include "mapscreen/map_view_controller.h"

#include "app/kovra_map_init.h"
#include "kit/ui/navigation_controller.h"
#include "mapscreen/map_view.h"
#include "mapscreen/navigation_bar_view.h"

void MapViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return;
    view()->backgroundColor = kit::Color::rgb(0xE0E0E0);
    // The bar is added after the map, so it sits above it.
    if (auto map = context->mapView()) view()->addSubview(map);
    if (auto bar = context->navigationBarView()) view()->addSubview(bar);
}

void MapViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The map screen draws its own top bar.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
}
