// Drives the map view over the sample region as the application does, through the tile engine
// adapter: pins and a route line along the sample streets, a drag and a pinch by synthetic
// touches on the virtual clock, then writes what the view shows to PNG.
//   map_tour_png RESOURCES DATA OUT.png
// RESOURCES and DATA are what make_sample_map wrote (its kovramapres and mapdata folders).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "context/skin_config_manage.h"
#include "context/skin_label_icon_source.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "kit/base/paths.h"
#include "kit/gfx/image.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/window.h"
#include "render/tile_pin.h"
#include "render/poly_line.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/base/geo_util.h"
#include "render/labels/qx_label.h"
#include "render/tile_engine_geo_imp.h"
#include "tests/support/ui_driver.h"

namespace {

// The sample region is 3 x 3 data tiles of level 16 around the one holding this place; places
// below are in that block's units (256 a data tile, y southwards).
constexpr double kLongitude = 113.3, kLatitude = 23.2;
int64_t blockX = 0, blockY = 0;  // the block's north-west data tile

MapPoint blockPlace(double ux, double uy) {
    const GeoXYDouble merc{(static_cast<double>(blockX) - 32768) * 512 + ux * 2,
                           (32768 - static_cast<double>(blockY)) * 512 - uy * 2};
    return TileEngineGeoImp::geoPosToLocation(GeoUtil::mercPixToPos(merc, 16));
}

// A round pin: a coloured disc in a white ring, 14 points across at scale 2.
std::shared_ptr<kit::Image> pinImage(double r, double g, double b) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 28, 28);
    cairo_t* cr = cairo_create(surface);
    cairo_arc(cr, 14, 14, 13, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, 14, 14, 10, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
    cairo_destroy(cr);
    return kit::Image::fromSurface(surface, 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: map_tour_png RESOURCES DATA OUT.png\n");
        return 2;
    }
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        std::fprintf(stderr, "map_tour_png: no OpenGL ES here\n");
        return 1;
    }
    applyRuntimeConfig();
    qx_style_install_hooks();
    if (int status = qx_init(argv[1], argv[2], 512); status != 0) {
        std::fprintf(stderr, "map_tour_png: engine start failed with %d\n", status);
        return 1;
    }
    int64_t gx, gy;
    qx_lonlat_to_global(kLongitude, kLatitude, &gx, &gy);
    blockX = (gx >> 8) - 1;
    blockY = (gy >> 8) - 1;

    SkinEnvironment skinEnvironment;
    skinEnvironment.makeNinePatch = SkinLabelIconSource::makeNinePatch;
    auto skin = SkinConfigManage::initWithFile(kit::Paths::resources() / "defaultSkin", skinEnvironment);
    std::unique_ptr<SkinLabelIconSource> labelIcons;
    if (skin) labelIcons = std::make_unique<SkinLabelIconSource>(*skin);
    qxLabel::setIconSource(labelIcons.get());

    int status = 0;
    {
        testing_support::UiDriver driver;  // the window and the virtual clock
        GeoMapView::Options options;
        options.contentScale = 2;
        auto engine = TileEngineGeoImp::initWithTileMapViewRect(kit::Rect(0, 0, 320, 480), options);
        GeoMapView& view = *engine->tileMapView();
        driver.window().addSubview(engine->tileMapView());

        // Frames until no new tile comes for a while, then until the labels rest.
        const auto settle = [&] {
            for (int i = 0; i < 200; ++i) {
                const unsigned long stored = view.tileThreadPool->tilesStored();
                driver.advance(kit::DisplayLink::kRefreshInterval);
                if (!kit::RunLoop::main().runUntil([&] { return view.tileThreadPool->tilesStored() > stored; }, 1))
                    break;
            }
            for (int i = 0; i < 300 && !view.isPaused(); ++i) driver.advance(kit::DisplayLink::kRefreshInterval);
        };

        // The route runs along 天河路, 天河东路 and 天河北路 to 林和西路.
        const std::vector<MapPoint> route = {blockPlace(250, 320), blockPlace(320, 320), blockPlace(320, 448),
                                             blockPlace(448, 448)};
        PolyLine line;
        for (const MapPoint& p : route) line.geoPostions.push_back(TileEngineGeoImp::locationToGeoPos(p));
        line.rgbColor = 0x2F7BF5;
        line.width = 5;
        engine->addLines(line, "RouteLine");
        struct PinSpec {
            MapPoint place;
            double r, g, b;
        } pins[] = {{route.front(), 0.1, 0.7, 0.2}, {route.back(), 0.9, 0.15, 0.1}, {blockPlace(356, 356), 0.95, 0.6, 0.1}};
        std::vector<std::shared_ptr<TilePin>> mapPins;
        for (const PinSpec& spec : pins) {
            auto pin = std::make_shared<TilePin>();
            pin->image = pinImage(spec.r, spec.g, spec.b);
            pin->location = {spec.place.x, spec.place.y};
            engine->addPin(pin, TileEngineGeoImp::kPinOverlay);
            mapPins.push_back(pin);
        }

        // Zoom 15 east of the route; a drag of 80 points brings it to the middle and a pinch to
        // twice the fingers' distance zooms in to 16.
        engine->moveMapToLocation(blockPlace(349 + 160, 384), 15);
        settle();
        driver.drag({100, 240}, {180, 240}, 8, 1.0);
        settle();
        auto& window = driver.window();
        const auto fingers = [&](kit::TouchPhase phase, float half) {
            window.sendTouch(1, phase, {160, 240 - half}, driver.now());
            window.sendTouch(2, phase, {160, 240 + half}, driver.now());
        };
        fingers(kit::TouchPhase::Began, 60);
        fingers(kit::TouchPhase::Moved, 60);
        for (int i = 1; i <= 6; ++i) {
            driver.advance(0.01);
            fingers(kit::TouchPhase::Moved, 60 + 10.0f * static_cast<float>(i));
        }
        fingers(kit::TouchPhase::Ended, 120);
        settle();
        engine->refreshMapImmediately();

        auto image = engine->captureView();
        if (!image || !image->writePng(argv[3])) {
            std::fprintf(stderr, "map_tour_png: cannot write %s\n", argv[3]);
            status = 1;
        } else {
            std::printf("map tour at zoom %.2f (%lu tiles) written to %s\n", engine->getZoomLevel(),
                        view.tileThreadPool->tilesStored(), argv[3]);
        }
        // The icon textures go while the view's context is current.
        if (skin) skin->mapIconPool().removeAllObjects();
        view.tileThreadPool->stopAllThreads();
        view.removeFromSuperview();
    }
    qxLabel::setIconSource(nullptr);
    qx_destroy();
    kit::RunLoop::main().discardAll();
    return status;
}
