// The map screen's hot paths over a fake tile engine: the pin overlay re-placing 200 pin views
// after a map refresh, its hit test over 200 views, and setting up 200 results on the map.
#include <benchmark/benchmark.h>

#include "kit/gfx/image.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Every benchmark in this file works on this many pins or results.
constexpr int kPins = 200;

// Lays the points out in a grid of 20 columns, 0.0005 apart on each axis. For i = 45 the column is
// 5 and the row is 2, which gives {113.2525, 23.101}. The 200 points fill rows 0 to 9.
MapPoint spread(int i) { return {113.25f + 0.0005f * (i % 20), 23.10f + 0.0005f * (i / 20)}; }

void addPins(MapScreenWorld& w) {
    // One blank 20 x 30 image at scale 2 is shared by every pin.
    auto image = kit::Image::blank({20, 30}, 2);
    auto overlay = w.map->getMapPinOverlay();
    for (int i = 0; i < kPins; ++i) {
        auto pin = MapPin::initWithImage(image, spread(i), nullptr);
        // Alternates the value given to setAligment between 0 and 1, so both values occur among
        // the pins.
        pin->setAligment(i % 2);
        overlay->addPinImageView(pin);
    }
}

void BM_OverlayReplacementOnRefresh(benchmark::State& state) {
    MapScreenWorld w;
    addPins(w);
    auto overlay = w.map->getMapPinOverlay();
    for (auto _ : state) {
        // Moves the engine's center slightly on each pass, so each refresh starts from a center
        // that differs from the one before.
        w.engine->center.x += 1e-6f;
        overlay->handleMapRefreshed();
    }
}
BENCHMARK(BM_OverlayReplacementOnRefresh)->Unit(benchmark::kMicrosecond);

void BM_OverlayHitTest(benchmark::State& state) {
    MapScreenWorld w;
    addPins(w);
    auto overlay = w.map->getMapPinOverlay();
    // A miss walks every view.
    const MapPoint nowhere{100.0f, 10.0f};
    // The point lies well outside the grid that spread fills, which spans about 113.25 to 113.26
    // and 23.10 to 23.105.
    for (auto _ : state) benchmark::DoNotOptimize(overlay->getClickedPinImageViewIndexWithLocation(nowhere));
}
BENCHMARK(BM_OverlayHitTest)->Unit(benchmark::kMicrosecond);

void BM_ResultsSetViewState(benchmark::State& state) {
    MapScreenWorld w;
    std::vector<std::shared_ptr<Poi>> pois;
    for (int i = 0; i < kPins; ++i) {
        auto poi = std::make_shared<Poi>();
        poi->name = "place " + std::to_string(i);
        const MapPoint p = spread(i);
        poi->location = {p.x, p.y};
        pois.push_back(poi);
    }
    // All 200 places go into a single controller, with the other arguments exactly as passed here.
    auto screen = PoiResultOnMapController::initWithResultArray(pois, 0, true, 0, nullptr, false);
    auto view = screen->resultOnMapView();
    for (auto _ : state) {
        view->setViewState();
        // viewWillDisappear runs with timing paused. Only setViewState is measured, yet each pass
        // still closes the view before the next setViewState.
        state.PauseTiming();
        view->viewWillDisappear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultsSetViewState)->Unit(benchmark::kMillisecond);

}  // namespace
