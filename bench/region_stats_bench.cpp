// Region statistics of one city with 20 regions, as the offline map rows ask for them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_frame.h"
#include "engine/data/qx_region_file.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace testing_support;

// Number of bench regions: it sets how many regions are appended, how many files are written and
// how many stats each iteration asks for.
const int kRegions = 20;

// 20 regions of about 1 MB each: 1,800 tiles of 100 to 1,100 bytes in three groups, every third
// tile still missing.
struct City {
    TempDir dir;
    // Size of the test country's region list before the bench regions are appended, so the
    // benchmark asks for ids firstRegion to firstRegion + 19.
    int firstRegion = 0;
    City() {
        ResourceBuilder country = ResourceBuilder::smallCountry();
        firstRegion = int(country.regions.size());
        country.cities.push_back({9, "测试", "ceshi", 7, "测试", "ceshi", 120.0, 30.0, 9});
        // Region i gets a box 0.01 degrees wide, moved i × 0.01 east, so r0 spans 120.00–120.01
        // and r19 spans 120.19–120.20.
        for (int i = 0; i < kRegions; ++i)
            country.regions.push_back({9, "r" + std::to_string(i), "r", "bench", i,
                                       {degreeBox(120.0 + i * 0.01, 30.0, 120.01 + i * 0.01, 30.01)}});
        country.write(dir / "res");
        std::filesystem::create_directories(dir / "mapdata");
        // A failed init aborts, since a constructor has no benchmark state to report an error
        // through.
        if (qx_init((dir / "res").c_str(), (dir / "mapdata").c_str(), 512) != 0) abort();

        RegionSpec spec = simpleRegionSpec({0, 0, 0});
        int n = 0;
        // n counts tiles over all three groups, 0 to 1,799: tile n has 100 + (n × 37) % 1000 bytes
        // of value n, so n = 30 gives 210 bytes.
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 600; ++i, ++n)
                spec.groups[size_t(g)].tiles.push_back(
                    {uint32_t(i), 0, withCheckByte(std::vector<uint8_t>(size_t(100 + (n * 37) % 1000), uint8_t(n)))});
        BuiltRegion region = buildRegion(spec);
        std::set<int> missing;
        // Tiles 0, 3, 6, … of the built region are left out of the written files.
        for (int i = 0; i < int(region.tiles.size()); i += 3) missing.insert(i);
        // Every region file under mapdata/bench gets the same tiles and the same gaps.
        for (int i = 0; i < kRegions; ++i)
            writeRegionFiles((dir / "mapdata" / "bench").string() + "/r" + std::to_string(i) + ".dat",
                             region, missing);
    }
    ~City() {
        qx_clear_caches();
        qx_destroy();
    }
};

void BM_CityRegionStats(benchmark::State& state) {
    City city;
    int64_t total_all = 0;
    for (auto _ : state) {
        for (int rid = city.firstRegion; rid < city.firstRegion + kRegions; ++rid) {
            int total = 0, downloaded = 0;
            if (qx_region_stat(rid, &total, &downloaded) != 0) state.SkipWithError("stat failed");
            total_all += total;
            benchmark::DoNotOptimize(downloaded);
        }
    }
    state.counters["regions/s"] =
        benchmark::Counter(double(state.iterations() * kRegions), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(total_all);
}
BENCHMARK(BM_CityRegionStats)->Unit(benchmark::kMillisecond);

}  // namespace
