#include "mapscreen/mapview/map_screen_picture.h"

#include "kit/gfx/image.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/base/window.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/map_views.h"
#include "render/view/geo_map_view.h"

namespace {

// Stands over the GL map while the window is drawn and draws the map's last frame in its place,
// straight into the window's picture.
class MapFrameView : public kit::View {
public:
    MapFrameView(const kit::Rect& frame, const GeoMapView& map) : kit::View(frame), map_(map) {}
    bool drawsContent() const override { return true; }
    void draw(kit::GraphicsContext& context, const kit::Rect& rect) override { map_.drawLastFrame(context, rect); }

private:
    const GeoMapView& map_;
};

}  // namespace

std::shared_ptr<kit::Image> renderWindowWithMap(kit::Window& window, MapView* map, float scale) {
    std::shared_ptr<MapFrameView> mapFrame;
    if (map && map->geoTileEngine() && map->geoTileEngine()->tileMapView()) {
        const auto& gl = map->geoTileEngine()->tileMapView();
        mapFrame = std::make_shared<MapFrameView>(gl->frame(), *gl);
        // Over the GL map, under the pin overlay.
        map->mapViews()->insertSubviewAbove(mapFrame, gl.get());
    }
    window.layoutIfNeeded();
    auto image = kit::ViewRenderer::render(window, scale, true);
    if (mapFrame) mapFrame->removeFromSuperview();
    return image;
}
