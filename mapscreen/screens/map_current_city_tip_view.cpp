/*
 * Pulls the one shared map view into this view when the screen is about to show. The map is
 * reparented, put into its common state and redrawn only if it belongs elsewhere. While isSouthing
 * reports true, it is also redrawn on every appearance.
 */
#include "mapscreen/screens/map_current_city_tip_view.h"

#include "context/context.h"
#include "mapscreen/mapview/map_view.h"

MapCurrentCityTipView::MapCurrentCityTipView(const kit::Rect& frame) : kit::View(frame) {
    backgroundColor = kit::Color::whiteColor();
}

void MapCurrentCityTipView::viewWillAppear() {
    auto map = Context::current().mapView();
    if (!map) return;
    if (map->superview() != this) {
        addSubview(map);
        map->enterCommonStateIfNot();
        map->refreshMapImmediately();
    }
    if (map->isSouthing()) map->refreshMapImmediately();
}
