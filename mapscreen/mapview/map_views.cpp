/*
 * Builds the map container: the given map view, when not null, is added first and the overlay
 * after it, so the overlay draws above. The overlay's frame is set only once, to the container's
 * size at creation.
 */
#include "mapscreen/mapview/map_views.h"

MapViews::MapViews(const kit::Rect& frame, std::shared_ptr<kit::View> tileMapView)
    : kit::View(frame), tileMapView_(std::move(tileMapView)) {}

std::shared_ptr<MapViews> MapViews::initWithFrame(const kit::Rect& frame, std::shared_ptr<kit::View> tileMapView) {
    auto views = std::make_shared<MapViews>(frame, std::move(tileMapView));
    if (views->tileMapView_) views->addSubview(views->tileMapView_);
    views->overlay_ = MapTipOverlay::init();
    views->addSubview(views->overlay_);
    views->overlay_->setFrame({0, 0, frame.size.width, frame.size.height});
    views->overlay_->userInteractionEnabled = false;
    return views;
}
