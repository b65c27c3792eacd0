// The map capture at 640 x 1136 pixels (320 x 568 points at scale 2) over the real renderer and
// the sample city, beside its floor: a bare read-back of the GL map plus a cairo render of the
// whole window.
#include <benchmark/benchmark.h>

#include <memory>

#include "kit/gfx/image.h"
#include "kit/ui/base/view_renderer.h"
#include "mapscreen/mapview/map_view.h"
#include "tests/support/real_map_screen.h"

namespace {

// The root map screen over the settled sample city.
std::unique_ptr<testing_support::RealMapScreen> openMap() {
    auto screen = std::make_unique<testing_support::RealMapScreen>(
        kit::Size{320, 568}, std::map<std::string, std::string>{{"firstSetup", "NO"}, {"updateSetup", "NO"}});
    screen->world->showRoot();
    screen->settleMap();
    return screen;
}

void BM_MapCapture640x1136(benchmark::State& state) {
    auto screen = openMap();
    if (!screen->geo) {
        state.SkipWithError("no GL map");
        return;
    }
    MapView& map = *screen->world->map;
    for (auto _ : state) {
        auto image = map.getCaptureMapViewImage();
        if (!image) {
            state.SkipWithError("the capture failed");
            break;
        }
        benchmark::DoNotOptimize(image);
    }
    auto image = map.getCaptureMapViewImage();
    state.counters["pixels_wide"] = image ? image->pixelWidth() : 0;
}
BENCHMARK(BM_MapCapture640x1136)->Unit(benchmark::kMillisecond);

void BM_GlReadBackPlusWindowRender(benchmark::State& state) {
    auto screen = openMap();
    if (!screen->geo) {
        state.SkipWithError("no GL map");
        return;
    }
    kit::Window& window = screen->world->driver.window();
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen->geo->captureView());
        benchmark::DoNotOptimize(kit::ViewRenderer::render(window, 2, true));
    }
}
BENCHMARK(BM_GlReadBackPlusWindowRender)->Unit(benchmark::kMillisecond);

}  // namespace
