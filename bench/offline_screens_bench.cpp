// The offline map screen's hot paths over a country of 400 cities: a download chunk reaching its
// row, an appearance with 300 listed cities and their region files (rebuild, reload, version
// request text) without the network, a city search per key press, and the memory 300 rows take.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/map_engine.h"
#include "engine/base/qx_cache.h"
#include "kit/base/paths.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/screens/download_map_item.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/screens/province_city_data_source.h"
#include "tests/support/folder_map_engine_environment.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "tests/support/source_paths.h"

namespace {

constexpr int kCities = 400, kListed = 300, kPerProvince = 10;

std::string cityName(int i) { return "城" + std::to_string(i); }

// 400 cities in 40 provinces, one region each, laid out on a grid of one-degree boxes.
struct Country {
    testing_support::TempDir resources, documents;
    std::shared_ptr<testing_support::FolderMapEngineEnvironment> env =
        std::make_shared<testing_support::FolderMapEngineEnvironment>();
    std::shared_ptr<MapEngine> engine;

    Country() {
        std::filesystem::copy_file(testing_support::sourceResources() + "/kovramapres/render_config.xml",
                                   resources / "render_config.xml");
        testing_support::ResourceBuilder b = testing_support::ResourceBuilder::smallCountry();
        b.cities.clear();
        b.regions.clear();
        b.borders.clear();
        for (int i = 1; i <= kCities; ++i) {
            const int p = (i - 1) / kPerProvince;
            const double lon = 75 + (i - 1) % 40 * 1.2, lat = 20 + (i - 1) / 40 * 1.2;
            b.cities.push_back({i, cityName(i), "city" + std::to_string(i), p + 1, "省" + std::to_string(p),
                                "sheng" + std::to_string(p), lon + 0.5, lat + 0.5, 1000 + i});
            b.regions.push_back({i, "city" + std::to_string(i), cityName(i), "sheng" + std::to_string(p), i,
                                 {testing_support::degreeBox(lon, lat, lon + 1, lat + 1)}});
        }
        b.write(resources.path());
        env->resources = resources.str();
        env->documents = documents.str();
        engine = std::make_shared<MapEngine>(env);
        kit::Paths::setDocuments(documents.path());
    }
    ~Country() {
        qx_clear_caches();
        engine.reset();
        kit::Paths::reset();
    }
    MapDataContext context() const { return {nullptr, engine, documents.str()}; }
    // Region files for the first `count` cities (region id = city id - 1).
    void writeRegionFiles(int count) {
        const auto region = testing_support::buildRegion(testing_support::simpleRegionSpec({20, 10}));
        for (int i = 1; i <= count; ++i) {
            const int p = (i - 1) / kPerProvince;
            testing_support::writeRegionFiles(documents.str() + "/mapdata/sheng" + std::to_string(p) + "/city" +
                                                  std::to_string(i) + ".dat",
                                              region, {});
        }
    }
};

// Bytes in use on the heap: finer than the resident set, which grows by whole pages.
double heapMb() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// A chunk of tile bytes reaching its row, as the manager reports it: status and bar of that row
// only.
void BM_ChunkReachesItsRow(benchmark::State& state) {
    Country country;
    auto queue = std::make_shared<DownloadMapItem::OperationArray>();
    auto row = DownloadMapItem::initWithCityName(cityName(1), {}, queue, country.context());
    row->setState(DownloadMapItem::kStateDownloading);
    row->setDownloadMapItemStateWithRidInfoDic({{"0", "1.2.5.3.4&2000000000"}});
    int n = 0;
    for (auto _ : state) {
        row->receiveTileDataAction(1);
        if (++n % 4096 == 0) {
            state.PauseTiming();
            kit::RunLoop::main().runUntilIdle();
            state.ResumeTiming();
        }
    }
    kit::RunLoop::main().runUntilIdle();
}
BENCHMARK(BM_ChunkReachesItsRow);

// An appearance's work with 300 listed cities whose region files are in the folder: the list
// rebuilt from the folder, the download list reloaded and the version request's text built.
void BM_AppearanceWith300Cities(benchmark::State& state) {
    testing_support::UiDriver ui;
    Country country;
    country.writeRegionFiles(kListed);
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = DownloadMapView::init(country.context());
        screen->view();
        state.ResumeTiming();
        screen->setAllProvinceCityNameArrayInDir(country.context().mapDataFolder());
        screen->baseTableView->reloadData();
        screen->baseTableView->layoutIfNeeded();
        screen->getAllDownloadItemInfo();
        state.PauseTiming();
        if (screen->provinces().size() != size_t(kListed / kPerProvince)) state.SkipWithError("rows missing");
        screen->mapRegionVdRequest().cancelRequest();
        screen.reset();
        kit::RunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppearanceWith300Cities)->Unit(benchmark::kMillisecond);

// One key press of a city search over 400 cities (Latin letters, then Chinese).
void BM_CitySearchKeyPress(benchmark::State& state) {
    Country country;
    ProvinceCityDataSource source(country.engine);
    const char* texts[] = {"c", "ci", "cit", "city3", "城", "城12"};
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto list = source.getDataSourceBySearchText(texts[i++ % 6]);
        found += static_cast<CitySearchResultDataSource&>(*list).searchResult()->size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_CitySearchKeyPress)->Unit(benchmark::kMicrosecond);

// Memory that 300 rows (with their managers and requests) add.
void BM_ResidentMemoryOf300Rows(benchmark::State& state) {
    Country country;
    auto queue = std::make_shared<DownloadMapItem::OperationArray>();
    for (auto _ : state) {
        const double before = heapMb();
        std::vector<std::shared_ptr<DownloadMapItem>> rows;
        for (int i = 1; i <= kListed; ++i)
            rows.push_back(DownloadMapItem::initWithCityName(cityName(i), {}, queue, country.context()));
        state.counters["added_MB"] = heapMb() - before;
    }
    kit::RunLoop::main().runUntilIdle();
}
BENCHMARK(BM_ResidentMemoryOf300Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
