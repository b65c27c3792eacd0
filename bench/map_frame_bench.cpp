// The map view's frame loop: one steady frame of a full 640 x 1136 map whose tiles are all
// present (after the fade), and one frame right after a pan of half a tile (new column asked for).
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "kit/gl/gl_display.h"
#include "render/geo_config.h"
#include "render/geo_map_view.h"
#include "render/geo_tile_thread_pool.h"

namespace {

std::unique_ptr<GeoMapView> makeMap() {
    applyRuntimeConfig();
    GeoMapView::Options options;
    options.startThreads = false;
    auto view = std::make_unique<GeoMapView>(kit::Rect(0, 0, 640, 1136), options);
    if (!view->hasSurface()) return nullptr;
    view->zoomLevel = 16;
    view->renderMap(GeoUtil::handlePortrayMapRequest({20000.5 * 512, 9000.5 * 512}, 16));
    view->fadingStartTime = view->now() - 10;
    std::vector<uint16_t> px(512 * 512);
    for (size_t i = 0; i < px.size(); ++i) px[i] = ((i / 16 + i / 8192) & 1) ? 0xF79D : 0xB65C;
    const GeoXYZ c = view->centerXYZ;
    std::lock_guard<std::recursive_mutex> lock(view->drawingLock);
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            GeoTile tile = view->mapLayers.front()->createTile();
            tile.xyz() = {c.x + dx, c.y + dy, 16};
            view->tileThreadPool->addTileInfo({}, GeoTileThreadPool::getTileTexRefWithBuf(px.data(), 512),
                                              tile, {});
        }
    }
    return view;
}

void BM_SteadyMapFrame(benchmark::State& state) {
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    auto view = makeMap();
    if (!view) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
        view->drawFrame();
        benchmark::DoNotOptimize(view->pixelAt(320, 568));
    }
}
BENCHMARK(BM_SteadyMapFrame)->Unit(benchmark::kMillisecond);

void BM_FrameAfterPan(benchmark::State& state) {
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    auto view = makeMap();
    if (!view) {
        state.SkipWithError("no surface");
        return;
    }
    float step = 256;
    for (auto _ : state) {
        view->moveViewX(step, 0, 16);
        step = -step;
        view->drawFrame();
        benchmark::DoNotOptimize(view->pixelAt(320, 568));
    }
}
BENCHMARK(BM_FrameAfterPan)->Unit(benchmark::kMillisecond);

}  // namespace
