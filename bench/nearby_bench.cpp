// The nearby page, the bus-alarm check over 100 alarms, a bus line's detail and a bus-line
// result list's rows.
#include <benchmark/benchmark.h>

#include "search/screens/nearby/local_search_data_source.h"
#include "search/screens/nearby/local_search_view.h"
#include "tests/support/map_screen_world.h"
#include "transit/screens/buslines/busline_detail_view.h"
#include "transit/screens/buslines/busline_result_view_data_source.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/alarms/alarm_trigger.h"
#include "transit/records/alarm_entry.h"

namespace {

using testing_support::MapScreenWorld;

void BM_AlarmCheckOverHundredAlarms(benchmark::State& state) {
    MapScreenWorld w;
    w.fix(113.30, 23.12);
    auto& store = *w.context->alarmManager();
    for (int i = 0; i < 100; ++i) {
        // Distinct names, all about 30 km away.
        auto place = std::make_shared<Place>("站" + std::to_string(i), kit::Point{113.60f + 0.001f * i, 23.30f});
        store.addEntry(AlarmEntry::defaultAlarmWithStaton(place));
    }
    auto trigger = w.context->alarmTrigger();
    for (auto _ : state) trigger->p_checkAllAlarms();
    if (trigger->queue()) state.SkipWithError("an alarm rang");
}
BENCHMARK(BM_AlarmCheckOverHundredAlarms)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The nearby page made and laid out: 24 categories, 10 channel cells.
void BM_NearbyPage(benchmark::State& state) {
    MapScreenWorld w;
    auto source = std::make_shared<LocalSearchDataSource>();
    for (auto _ : state) {
        auto page = LocalSearchView::initWithPoiName({0, 0, 320, 523}, "天河体育中心", source, {});
        page->layoutIfNeeded();
        benchmark::DoNotOptimize(page);
    }
    if (source->categoryArray().size() != 24 || source->channelGroups().size() != 10) state.SkipWithError("resources");
}
BENCHMARK(BM_NearbyPage)->Unit(benchmark::kMillisecond);

// A bus line of 80 stops: the detail screen made, laid out and scrolled to its marked stop.
void BM_BusLineDetailOf80Stops(benchmark::State& state) {
    MapScreenWorld w;
    auto line = std::make_shared<BusLine>();
    line->lineName = "B1路";
    for (int i = 0; i < 80; ++i) {
        auto stop = std::make_shared<BusStop>();
        stop->stopName = "站" + std::to_string(i);
        line->stopArray.push_back(stop);
    }
    for (auto _ : state) {
        auto screen = BuslineDetailView::initWithBusline(line);
        screen->setDefaultHightlightIndexWithStopName("站60");
        screen->view()->layoutIfNeeded();
        screen->moveTableviewToShowSelectIndexPath();
        screen->baseTableView->layoutIfNeeded();
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(BM_BusLineDetailOf80Stops)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 200 rows of a bus-line result list, each cell made anew as the list makes them (no reuse):
// the label row and 199 lines.
void BM_TwoHundredBusLineRowsWithoutReuse(benchmark::State& state) {
    MapScreenWorld w;
    auto result = std::make_shared<BusLineResult>();
    result->type = BusLineResult::kLines;
    result->totalNum = 199;
    for (int i = 0; i < 199; ++i) {
        auto line = std::make_shared<BusLine>();
        line->lineName = std::to_string(i) + "路";
        line->totalLengthInfo = "全程12.5公里";
        line->serviceTime = "06:00-22:00";
        result->lineArray.push_back(line);
    }
    BuslineResultViewDataSource source("体育", result);
    kit::TableView table(kit::Rect{0, 0, 320, 523});
    for (auto _ : state) {
        for (int row = 0; row < 200; ++row) benchmark::DoNotOptimize(source.cellForRow(table, {0, row}));
    }
    if (source.numberOfRows(table, 0) != 200) state.SkipWithError("rows");
}
BENCHMARK(BM_TwoHundredBusLineRowsWithoutReuse)->Unit(benchmark::kMillisecond);

}  // namespace
