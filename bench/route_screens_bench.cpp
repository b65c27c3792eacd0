// Route screens on their hot paths: a route added to a full history (equal-removal, archive,
// atomic write), the row heights and cells of a 40-step detail with the warm pango measurer, a
// switch of the plan screen to a mode that keeps its result (no map frame), a 12-step bus plan of
// 5,000 points put on the map through the GL adapter (pins, lines, fit), a page change of the route
// map's banner (colours, pan), and a 60-step detail view built with the warm measurer.
#include <benchmark/benchmark.h>

#include <memory>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/runloop/clock.h"
#include "kit/ui/base/application.h"
#include "tests/support/temp_dir.h"
#include "transit/screens/routes/details/bus_detail_view_data_source_imp.h"
#include "transit/screens/routes/plans/bus_plan_sub_controller.h"
#include "transit/screens/routes/plans/foot_plan_sub_controller.h"
#include "transit/stores/history_line_object_manager.h"
#include "transit/screens/routes/details/traffic_detail_view.h"
#include "transit/screens/routes/details/traffic_map_base_controller.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "tests/support/map_screen_world.h"
#include "ui/buttons/custom_segmented_control.h"
#include "tests/support/source_paths.h"

namespace {

// Sets the documents path to a temporary directory and the resources path to the source tree, then
// builds the app context without map or screens; the destructor drops the context before resetting
// the paths, and docs, declared first, is destroyed last.
struct Context {
    Context() {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        context = std::make_unique<KovraMapInit>(o);
    }
    ~Context() {
        context.reset();
        kit::Paths::reset();
    }
    testing_support::TempDir docs;
    std::unique_ptr<KovraMapInit> context;
};

// Names, address and start point all carry n, the start moving 0.001 degrees east per step, so
// routes with different n differ in every field but the end point.
std::shared_ptr<HistoryLineObject> route(int n) {
    auto r = std::make_shared<HistoryLineObject>();
    r->startName = "起点" + std::to_string(n);
    r->endName = "终点" + std::to_string(n);
    r->startLocation = kit::Point{113.3f + n * 0.001f, 23.1f};
    r->endLocation = kit::Point{113.2f, 23.2f};
    r->startAddress = "天河路" + std::to_string(n) + "号";
    return r;
}

void BM_AddRouteToAHistoryOf50(benchmark::State& state) {
    Context c;
    auto history = HistoryLineObjectManager::sharedHistoryLineObjectManager();
    // Fifty distinct routes fill the history before timing.
    for (int n = 0; n < 50; ++n) history->addObject(route(n));
    int n = 50;
    // n % 60 makes the first ten iterations add new routes 50 to 59, and every later one adds a
    // route that was added before: iteration 11 adds route(0) again.
    for (auto _ : state) history->addObject(route(n++ % 60));
    // The final count shows how many routes the history kept after the repeats.
    state.counters["routes"] = static_cast<double>(history->getAllObjectCount());
}
BENCHMARK(BM_AddRouteToAHistoryOf50)->Unit(benchmark::kMicrosecond);

void BM_DetailRowsOf40Steps(benchmark::State& state) {
    Context c;
    // The shared pango measurer is handed over with a deleter that does nothing, so the shared_ptr
    // never deletes the singleton.
    kit::Application::shared().setTextMeasurer(
        std::shared_ptr<kit::TextMeasurer>(&kit::PangoTextMeasurer::shared(), [](kit::TextMeasurer*) {}));
    auto plan = std::make_shared<TrafficPlan>(2);
    plan->startName = "体育中心";
    plan->endName = "西门口";
    for (int k = 0; k < 40; ++k) {
        auto step = std::make_shared<TrafficStep>();
        // Steps alternate between type 1 with a walking description and type 2 with a subway
        // description; odd k gives type 2.
        step->trafficStepType = k % 2 ? 2 : 1;
        step->stepDescription = k % 2 ? "乘坐地铁3号线,经过5站,到达公园前,换乘地铁1号线往西朗方向"
                                      : "步行约300米到达体育西路,A口进站";
        step->attributeStrArray = {"公园前", "体育西路"};
        plan->trafficStepArray.push_back(step);
    }
    BusDetailViewDataSourceImp source({plan}, plan);
    kit::TableView table({0, 0, 320, 500});
    // Rows 0 to 41, two more than the steps, are built once so that the measurer has seen every
    // text before timing.
    for (int row = 0; row < 42; ++row) source.cellForRow(table, {0, row});  // warm the measurer
    for (auto _ : state) {
        for (int row = 0; row < 42; ++row) {
            benchmark::DoNotOptimize(source.heightForRow(table, {0, row}));
            benchmark::DoNotOptimize(source.cellForRow(table, {0, row}));
        }
    }
}
BENCHMARK(BM_DetailRowsOf40Steps)->Unit(benchmark::kMicrosecond);

void BM_SwitchToAKeptMode(benchmark::State& state) {
    Context c;
    auto request = std::make_shared<TrafficRequest>();
    request->type = TrafficRequest::kWalking;
    request->startName = "体育中心";
    request->endName = "西门口";
    auto walking = std::make_shared<TrafficResult>();
    walking->resultType = 1;
    walking->trafficPlanType = 1;
    walking->trafficPlanArray = {std::make_shared<TrafficPlan>(1)};
    // The screen starts in walking mode with a one-plan walking result.
    request->setResult(walking);
    auto screen = TrafficPlanViewController::initWithTrafficRequest(request);
    screen->view();
    auto bus = std::make_shared<TrafficResult>();
    bus->resultType = 1;
    bus->trafficPlanType = 2;
    bus->trafficPlanArray = {std::make_shared<TrafficPlan>(2), std::make_shared<TrafficPlan>(2)};
    // A two-plan bus result goes straight into the bus controller, so the bus mode already has a
    // result when it is switched to.
    screen->busPlanController->trafficResult = bus;
    int segment = 0;
    for (auto _ : state) {
        screen->segmentedControl->setSelectedSegmentIndex(segment);
        // The segment action is called directly after the index is set, as a tap would run it.
        screen->p_segmentAction(*screen->segmentedControl);
        // Segments alternate 0, 2, 0, 2, ….
        segment = segment == 0 ? 2 : 0;
    }
}
BENCHMARK(BM_SwitchToAKeptMode)->Unit(benchmark::kMicrosecond);

// A bus plan of the steps with the points spread over them, around the city centre.
std::shared_ptr<TrafficPlan> longPlan(int steps, int points) {
    auto plan = std::make_shared<TrafficPlan>(2);
    plan->startName = "体育中心";
    plan->endName = "西门口";
    plan->startLocation = {113.30f, 23.10f};
    plan->endLocation = {113.40f, 23.20f};
    float lon = 113.30f, lat = 23.10f;
    for (int k = 0; k < steps; ++k) {
        auto step = std::make_shared<TrafficStep>();
        step->stepDescription = "乘坐" + std::to_string(k + 1) + "路,经过5站,到达公园前";
        step->attributeStrArray = {"公园前"};
        // Points are shared out evenly, and the remainder goes to the first steps: 5,000 over 12
        // gives 417 to steps 0–7 and 416 to steps 8–11, while 600 over 60 gives 10 each.
        const int count = points / steps + (k < points % steps ? 1 : 0);
        for (int j = 0; j < count; ++j) {
            // lon and lat carry over between steps, so the points form one line moving 0.00002
            // degrees north-east each; 5,000 points end about 0.1 degrees on, near endLocation.
            lon += 0.00002f;
            lat += 0.00002f;
            step->lonArray.push_back(lon);
            step->latArray.push_back(lat);
        }
        plan->trafficStepArray.push_back(step);
    }
    return plan;
}

testing_support::MapScreenSetup glSetup() {
    testing_support::MapScreenSetup setup;
    // A 320 × 568 screen with the real map, which the GL benchmarks need.
    setup.profile.screenSize = {320, 568};
    setup.realMap = true;
    return setup;
}

void BM_ShowABusPlanOf12StepsAnd5000Points(benchmark::State& state) {
    testing_support::MapScreenWorld world(glSetup());
    // Without a GL map or a tile engine the benchmark is skipped instead of run.
    if (!world.map || !world.map->geoTileEngine()) {
        state.SkipWithError("no GL map");
        return;
    }
    auto screen = std::make_shared<TrafficMapBaseController>();
    auto plan = longPlan(12, 5000);
    // The same plan object is put on the map on every iteration.
    for (auto _ : state) screen->setResultMapInitStateWithTrafficPlan(plan);
    state.counters["pins"] = static_cast<double>(screen->mapPins().count());
}
BENCHMARK(BM_ShowABusPlanOf12StepsAnd5000Points)->Unit(benchmark::kMillisecond);

void BM_RouteMapBannerPageChange(benchmark::State& state) {
    testing_support::MapScreenWorld world(glSetup());
    if (!world.map || !world.map->geoTileEngine()) {
        state.SkipWithError("no GL map");
        return;
    }
    auto screen = TrafficResultOnMapView::initWithTrafficPlanOrBusline(longPlan(12, 5000), 2, 1);
    // The view is built and both appear calls are made before timing, so the banner exists and the
    // screen is in its shown state.
    screen->view();
    screen->viewWillAppear(false);
    screen->viewDidAppear(false);
    int page = 2;
    for (auto _ : state) {
        screen->bannerView()->setCurrentPageStatusWithPageNum(page);
        // Pages 2 and 3 alternate, so each iteration changes the page.
        page = page == 2 ? 3 : 2;
    }
}
BENCHMARK(BM_RouteMapBannerPageChange)->Unit(benchmark::kMicrosecond);

void BM_DetailViewOf60Steps(benchmark::State& state) {
    Context c;
    kit::Application::shared().setTextMeasurer(
        std::shared_ptr<kit::TextMeasurer>(&kit::PangoTextMeasurer::shared(), [](kit::TextMeasurer*) {}));
    auto plan = longPlan(60, 600);
    auto source = std::make_shared<BusDetailViewDataSourceImp>(std::vector<std::shared_ptr<TrafficPlan>>{plan}, plan);
    kit::TableView warm({0, 0, 320, 500});
    // 62 rows, two more than the 60 steps, are built once on a separate table to warm the
    // measurer.
    for (int row = 0; row < 62; ++row) source->cellForRow(warm, {0, row});
    for (auto _ : state) {
        // Each iteration builds a new 320 × 504 detail view from the same data source and forces
        // its table to reload and lay out.
        auto view = TrafficDetailView::initWithFrame({0, 0, 320, 504}, 0, {}, source);
        view->tableView()->reloadData();
        view->tableView()->layoutIfNeeded();
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_DetailViewOf60Steps)->Unit(benchmark::kMillisecond);

}  // namespace
