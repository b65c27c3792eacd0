// The shared map view's container: the renderer's map view with the pin overlay above it.
#pragma once

#include <memory>

#include "kit/ui/base/view.h"
#include "mapscreen/mapview/map_tip_overlay.h"

class MapViews : public kit::View {
public:
    // Keeps the map view; the overlay covers the container and takes no touches.
    MapViews(const kit::Rect& frame, std::shared_ptr<kit::View> tileMapView);
    static std::shared_ptr<MapViews> initWithFrame(const kit::Rect& frame, std::shared_ptr<kit::View> tileMapView);
    std::string className() const override { return "MapViews"; }

    const std::shared_ptr<MapTipOverlay>& overlay() const { return overlay_; }
    const std::shared_ptr<kit::View>& tileMapView() const { return tileMapView_; }

private:
    std::shared_ptr<kit::View> tileMapView_;
    std::shared_ptr<MapTipOverlay> overlay_;
};
