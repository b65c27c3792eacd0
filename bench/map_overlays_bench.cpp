// A steady map frame of a 640 x 1136 view with 200 pins and a 2,000-point route line on screen,
// at zoom 16 (every point drawn) and zoom 12 (thinned), next to the same frame with only the pins,
// only the line, and neither.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "kit/gfx/image.h"
#include "kit/gl/gl_display.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_shape.h"
#include "render/tiles/geo_tile_thread_pool.h"

namespace {

const GeoPosition kCentre(23.2, 113.3);

std::shared_ptr<kit::Image> pinImage(double hue) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 28, 40);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, hue, 0.3, 1 - hue, 0.9);
    cairo_arc(cr, 14, 14, 12, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 6, 20);
    cairo_line_to(cr, 14, 40);
    cairo_line_to(cr, 22, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    return kit::Image::fromSurface(s);
}

// The map view at a zoom with solid tile records over the screen, and optionally the pins and
// the route line.
std::unique_ptr<GeoMapView> makeMap(int zoom, bool withPins, bool withRoute) {
    applyRuntimeConfig();
    GeoMapView::Options options;
    options.startThreads = false;
    auto view = std::make_unique<GeoMapView>(kit::Rect(0, 0, 640, 1136), options);
    if (!view->hasSurface()) return nullptr;
    view->zoomLevel = static_cast<float>(zoom);
    view->renderMap(
        GeoUtil::handlePortrayMapRequest(GeoUtil::posToMercPix(kCentre, zoom), zoom));
    view->fadingStartTime = view->now() - 10;
    std::vector<uint16_t> px(512 * 512, 0xF79D);
    const GeoXYZ c = view->centerXYZ;
    {
        std::lock_guard<std::recursive_mutex> lock(view->drawingLock);
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                GeoTile tile = view->mapLayers.front()->createTile();
                tile.xyz() = {c.x + dx, c.y + dy, zoom};
                view->tileThreadPool->addTileInfo(
                    {}, GeoTileThreadPool::getTileTexRefWithBuf(px.data(), 512), tile, {});
            }
        }
    }
    // Sizes in zoom-13 pixels so that everything lies on screen at zoom 16 (8 view pixels each).
    const GeoXYDouble m = GeoUtil::posToMercPix(kCentre, 13);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> dx(-38, 38), dy(-68, 68);
    auto overlay = GeoOverlay::initWithName("PIN_OVERLAY");
    std::vector<std::shared_ptr<GeoIcon>> icons;
    for (int i = 0; i < 8; ++i) {
        icons.push_back(std::make_shared<GeoIcon>(pinImage(i / 7.0), GeoXYInteger{28, 40},
                                                  GeoXYInteger{14, 40}));
    }
    for (int i = 0; i < (withPins ? 200 : 0); ++i) {
        auto pin = std::make_shared<GeoPin>(std::nullopt, icons[static_cast<size_t>(i % 8)],
                                            std::nullopt, nullptr);
        pin->setMercXY(GeoXYDouble{m.x + dx(rng), m.y + dy(rng)});
        overlay->addPin(pin);
    }
    view->overlays.push_back(overlay);

    // A spiral route of 2,000 points out to 36 zoom-13 pixels from the centre.
    std::vector<GeoPosition> points;
    for (int i = 0; i < 2000; ++i) {
        const double t = i / 2000.0, a = t * 12 * M_PI, r = 2 + 34 * t;
        points.push_back(GeoUtil::mercPixToPos({m.x + r * std::cos(a), m.y + r * std::sin(a)}, 13));
    }
    auto line = GeoPolyline::initWithPositions(points, "traffic_0", view->displaySize);
    line->setStrokeSize(12);
    if (withRoute) view->shapes.push_back(line);
    return view;
}

void runFrames(benchmark::State& state, bool withPins, bool withRoute) {
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    auto view = makeMap(static_cast<int>(state.range(0)), withPins, withRoute);
    if (!view) {
        state.SkipWithError("no surface");
        return;
    }
    view->drawFrame();  // icon textures and line caches are made once
    for (auto _ : state) {
        view->drawFrame();
        benchmark::DoNotOptimize(view->pixelAt(320, 568));
    }
}

void BM_FrameWithPinsAndRoute(benchmark::State& state) { runFrames(state, true, true); }
BENCHMARK(BM_FrameWithPinsAndRoute)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_FrameWithPins(benchmark::State& state) { runFrames(state, true, false); }
BENCHMARK(BM_FrameWithPins)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_FrameWithRoute(benchmark::State& state) { runFrames(state, false, true); }
BENCHMARK(BM_FrameWithRoute)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_FrameWithoutOverlays(benchmark::State& state) { runFrames(state, false, false); }
BENCHMARK(BM_FrameWithoutOverlays)->Arg(16)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
