/*
 * Makes the one shared info window on first use and keeps a set position with its mercator pixels
 * at zoom 13.
 */
#include "render/view/geo_info_window.h"

#include "render/base/geo_util.h"

std::shared_ptr<GeoInfoWindow> GeoInfoWindow::getInfoWindowInstance() {
    static const std::shared_ptr<GeoInfoWindow> instance = std::make_shared<GeoInfoWindow>();
    return instance;
}

void GeoInfoWindow::setPosition(const GeoPosition& p) {
    position_ = p;
    mercXY_ = GeoUtil::posToMercPix(p, 13);
}
