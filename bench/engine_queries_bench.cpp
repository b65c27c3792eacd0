// Hot engine queries: the city of a point, the region of a point, and cache hits and misses.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/data/qx_cities.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace testing_support;

void _quiet(const char*) {}

struct Country {
    TempDir dir;
    Country() {
        ResourceBuilder::smallCountry().write(dir / "res");
        qx_init((dir / "res").c_str(), (dir / "data").c_str(), 512);
    }
    ~Country() { qx_destroy(); }
};

// Points inside Beijing, Guangzhou, Shenzhen, Beijing's hole and the sea, in turn.
const double kPoints[][2] = {{116.4, 39.9}, {113.3, 23.1}, {114.0, 22.6}, {117.0, 40.1}, {125.0, 30.0}};

void BM_CityOfPoint(benchmark::State& state) {
    Country country;
    qx_log_set_listener(_quiet);
    size_t i = 0;
    for (auto _ : state) {
        const double* p = kPoints[i++ % 5];
        benchmark::DoNotOptimize(qx_get_cid_by_pos(p[0], p[1]));
    }
    qx_log_set_listener(nullptr);
}
BENCHMARK(BM_CityOfPoint);

// The same with every lookup's message going to the system log, as in the program.
void BM_CityOfPointWithSystemLog(benchmark::State& state) {
    Country country;
    size_t i = 0;
    for (auto _ : state) {
        const double* p = kPoints[i++ % 5];
        benchmark::DoNotOptimize(qx_get_cid_by_pos(p[0], p[1]));
    }
}
BENCHMARK(BM_CityOfPointWithSystemLog);

// The first region whose box and outline hold the point, over every region of the table.
void BM_RegionOfPoint(benchmark::State& state) {
    Country country;
    std::vector<qx_ipoint> points;
    for (const auto& p : kPoints) {
        GlobalPoint g = globalOf(p[0], p[1]);
        points.push_back({g.x, g.y});
    }
    size_t i = 0;
    for (auto _ : state) {
        qx_ipoint p = points[i++ % points.size()];
        int found = -1;
        for (int rid = 0; rid < qx_region_count() && found < 0; ++rid) {
            const qx_box* b = qx_region_box(rid);
            if (p.x >= b->min_x && p.x <= b->max_x && p.y >= b->min_y && p.y <= b->max_y &&
                qx_point_in_region(rid, p))
                found = rid;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RegionOfPoint);

// A full data-tile cache (1024 entries): fetch and return of a held tile.
void BM_CacheHit(benchmark::State& state) {
    qx_lru_cache* cache =
        qx_lru_cache_create(1024, sizeof(qx_data_tile_key), qx_tile_key_hash, nullptr, nullptr, false);
    int value = 0;
    for (int32_t i = 0; i < 1024; ++i) {
        qx_data_tile_key key{i % 32, i / 32, 14, 3};
        qx_lru_cache_insert(cache, &key, &value);
        qx_lru_cache_return(cache, &key);
    }
    int32_t i = 0;
    for (auto _ : state) {
        qx_data_tile_key key{i % 32, (i / 32) % 32, 14, 3};
        ++i;
        std::lock_guard<std::mutex> guard(cache->mutex);
        benchmark::DoNotOptimize(qx_lru_cache_fetch(cache, &key));
        qx_lru_cache_return(cache, &key);
    }
    qx_lru_cache_destroy(cache);
}
BENCHMARK(BM_CacheHit);

// A miss in a full cache: the fetch fails, the new tile is inserted (evicting the least recently
// returned one) and returned.
void BM_CacheMiss(benchmark::State& state) {
    qx_lru_cache* cache =
        qx_lru_cache_create(1024, sizeof(qx_data_tile_key), qx_tile_key_hash, nullptr, nullptr, false);
    int value = 0;
    int32_t i = 0;
    for (auto _ : state) {
        qx_data_tile_key key{i % 1000, i / 1000, 15, 4};
        ++i;
        std::lock_guard<std::mutex> guard(cache->mutex);
        if (!qx_lru_cache_fetch(cache, &key)) qx_lru_cache_insert(cache, &key, &value);
        qx_lru_cache_return(cache, &key);
    }
    qx_lru_cache_destroy(cache);
}
BENCHMARK(BM_CacheMiss);

}  // namespace
