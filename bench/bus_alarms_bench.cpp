// The enabled alarms the trigger reads every second, and the subway page's link folder made
// and removed for a package of 600 files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "kit/base/paths.h"
#include "tests/support/map_screen_world.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/subway/show_and_download_subway_strategy.h"

namespace {

using testing_support::MapScreenWorld;

// Fills the store with 50 alarms whose places step 0.01 in longitude from 113.30, so entry 49 sits
// at 113.79; only the query is timed, never the filling.
void BM_EnabledAlarmsOfFifty(benchmark::State& state) {
    MapScreenWorld w;
    auto& store = *w.context->alarmManager();
    for (int i = 0; i < 50; ++i) {
        auto place = std::make_shared<Place>("站" + std::to_string(i), kit::Point{113.30f + 0.01f * i, 23.12f});
        auto alarm = AlarmEntry::defaultAlarmWithStaton(place);
        // Only even i is enabled (0, 2, … 48), which gives 25 of the 50 and is the count checked
        // after the loop.
        alarm->enabled = i % 2 == 0;
        store.addEntry(alarm);
    }
    // DoNotOptimize keeps each returned list alive, so the query cannot be dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(store.getEnabledEntries());
    // The check runs after timing; any count other than 25 marks the whole run as failed instead
    // of reporting a time.
    if (store.getEnabledEntries()->size() != 25) state.SkipWithError("store");
}
BENCHMARK(BM_EnabledAlarmsOfFifty)->Unit(benchmark::kMicrosecond);

// 600 files in 20 folders of the city's package, as a downloaded subway map holds them.
void writePackage(const std::filesystem::path& city) {
    // 20 folders of 30 files make the 600 files, each file holding the three bytes "png".
    for (int d = 0; d < 20; ++d) {
        const auto folder = city / ("part" + std::to_string(d));
        std::filesystem::create_directories(folder);
        for (int f = 0; f < 30; ++f) std::ofstream(folder / ("tile" + std::to_string(f) + ".png")) << "png";
    }
}

// Only makeLinkToSubwayMapDir is timed; building the strategy and destroying it are both paused.
void BM_SubwayLinkFolderMade(benchmark::State& state) {
    MapScreenWorld w;
    // The package is written once before the loop, under the folder that city id 1 is given below.
    writePackage(kit::Paths::documents() / "subwayMap" / "sw_beijing");
    for (auto _ : state) {
        state.PauseTiming();
        auto strategy = ShowAndDownloadSubwayStrategy::initWithCityId<SubwayMapExistStrategy>(1);
        w.driver.advance(0.001);  // a new folder name
        state.ResumeTiming();
        if (!strategy->makeLinkToSubwayMapDir()) state.SkipWithError("no link folder");
        state.PauseTiming();
        // Destroying the strategy is kept out of this timing, because its cost is measured by
        // BM_SubwayLinkFolderRemoved.
        strategy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SubwayLinkFolderMade)->Unit(benchmark::kMillisecond);

// This is the mirror of the benchmark above: building and linking are paused, and only the
// strategy's destruction is timed.
void BM_SubwayLinkFolderRemoved(benchmark::State& state) {
    MapScreenWorld w;
    writePackage(kit::Paths::documents() / "subwayMap" / "sw_beijing");
    for (auto _ : state) {
        state.PauseTiming();
        auto strategy = ShowAndDownloadSubwayStrategy::initWithCityId<SubwayMapExistStrategy>(1);
        w.driver.advance(0.001);
        // A failed link would leave no folder to remove, so the run is marked as an error instead
        // of timing nothing.
        if (!strategy->makeLinkToSubwayMapDir()) state.SkipWithError("no link folder");
        state.ResumeTiming();
        strategy.reset();  // removes its folder
    }
}
BENCHMARK(BM_SubwayLinkFolderRemoved)->Unit(benchmark::kMillisecond);

}  // namespace
