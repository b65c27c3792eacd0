// The place detail view on its hot paths: a full view built (every section, 20 reviews, 10 films,
// 30 bus lines) with a warm text measurer, one section's growth refreshed, and 50 openings and
// closings of the detail screen with the resident size they leave.
#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "search/screens/detail/poi_detail_base_view_data_source_imp.h"
#include "search/records/poi.h"
#include "tests/app/light_context.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/ui_driver.h"
#include "ui/base/custom_navigation_controller.h"

namespace {

// The same rich place spec is used by every benchmark here.
testing_support::RichPlaceSpec fullSpec() { return {20, 10, 30, 3, true}; }

// Makes the detail view from the data source and adds its second part. Both the build benchmark
// and the refresh benchmark go through this.
std::shared_ptr<CommonPoiDetailView> buildView(const std::shared_ptr<PoiDetailBaseViewDataSourceImp>& source) {
    auto view = PoiDetailBaseView::initWithDataSource<CommonPoiDetailView>(source, {});
    view->addSecondPartView();
    return view;
}

void BM_PlaceDetailFullViewBuild(benchmark::State& state) {
    testing_support::UiDriver ui;
    testing_support::LightContext env;
    env.make();
    auto source = std::make_shared<PoiDetailBaseViewDataSourceImp>(testing_support::richPlace(fullSpec()));
    buildView(source);  // warms the measurer and the skin's images
    // Reading the content size makes the built view's layout result count as used.
    for (auto _ : state) benchmark::DoNotOptimize(buildView(source)->scrollView()->contentSize());
}
BENCHMARK(BM_PlaceDetailFullViewBuild)->Unit(benchmark::kMillisecond);

void BM_PlaceDetailRefreshAfterReviewsArrive(benchmark::State& state) {
    testing_support::UiDriver ui;
    testing_support::LightContext env;
    env.make();
    auto poi = testing_support::richPlace(fullSpec());
    // Keeps the reviews so they can be put back after each view is built without them.
    auto reviews = poi->ruzaRaduResult;
    auto source = std::make_shared<PoiDetailBaseViewDataSourceImp>(poi);
    for (auto _ : state) {
        state.PauseTiming();
        // The view is built while the reviews are null, then they are restored. The timed
        // refreshSubView therefore sees them as newly arrived.
        poi->ruzaRaduResult = nullptr;
        auto view = buildView(source);
        poi->ruzaRaduResult = reviews;
        state.ResumeTiming();
        view->refreshSubView();
        benchmark::DoNotOptimize(view->scrollView()->contentSize());
    }
}
BENCHMARK(BM_PlaceDetailRefreshAfterReviewsArrive)->Unit(benchmark::kMicrosecond);

// Takes the second number in /proc/self/statm, the resident pages, and multiplies it by the page
// size. For example, 25,600 pages of 4,096 bytes gives 100 MB. If the file cannot be read,
// resident stays 0 and the result is 0.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_PlaceDetailOpenAndClose50Times(benchmark::State& state) {
    testing_support::UiDriver ui;
    testing_support::LightContext env;
    env.make();
    // A navigation stack with an empty base screen at its root, so the detail screen has somewhere
    // to be pushed and popped.
    auto navigation = std::make_shared<CustomNavigationController>(std::make_shared<BaseViewController>());
    ui.setRoot(navigation);
    ui.settle();
    // One cycle: push a fresh detail screen, settle for half a second, press back, then settle for
    // one second.
    auto openAndClose = [&] {
        auto screen = std::make_shared<CommonPoiDetailController>(testing_support::richPlace(fullSpec()), false, true);
        navigation->pushViewController(screen, false);
        ui.settle(0.5);
        screen->leftButtonItemClicked(nullptr);
        ui.settle(1);
    };
    for (auto _ : state) {
        // The first cycle runs before the baseline is read. Memory it allocates once is not
        // counted as growth over the other 49.
        openAndClose();
        double first = residentMegabytes();
        for (int n = 1; n < 50; ++n) openAndClose();
        state.counters["rss_growth_mb"] = residentMegabytes() - first;
    }
}
// A single pass, because one pass already makes 50 cycles.
BENCHMARK(BM_PlaceDetailOpenAndClose50Times)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
