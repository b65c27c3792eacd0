#include "mapscreen/mapview/map_screen_picture.h"

#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/base/window.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/map_views.h"

std::shared_ptr<kit::Image> renderWindowWithMap(kit::Window& window, MapView* map, float scale) {
    std::shared_ptr<kit::ImageView> mapPicture;
    if (map && map->geoTileEngine() && map->geoTileEngine()->tileMapView()) {
        if (auto picture = map->geoTileEngine()->captureView()) {
            mapPicture = std::make_shared<kit::ImageView>(map->geoTileEngine()->tileMapView()->frame());
            mapPicture->image = picture;
            // Over the GL map, under the pin overlay.
            map->mapViews()->insertSubviewAbove(mapPicture, map->geoTileEngine()->tileMapView().get());
        }
    }
    window.layoutIfNeeded();
    auto image = kit::ViewRenderer::render(window, scale, true);
    if (mapPicture) mapPicture->removeFromSuperview();
    return image;
}
