// Drawing a dense city tile: decoding, the whole render, and cairo alone replaying the same drawing.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_frame.h"
#include "engine/draw/qx_render.h"
#include "engine/draw/qx_style.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tile_builder.h"
#include "tests/support/source_paths.h"

namespace {

// A tile of Guangzhou (region 2 of the small test country) at zoom 16.
const int kX = testing_support::globalOf(113.3, 23.2).x >> 8;
const int kY = testing_support::globalOf(113.3, 23.2).y >> 8;
constexpr int kZoom = 16;

struct Setup {
    testing_support::TempDir data;
    testing_support::TempDir resources;
    std::vector<unsigned char> pixels = std::vector<unsigned char>(512 * 512 * 4);
    testing_support::TileCodes codes = testing_support::tile_codes();
    std::vector<unsigned char> bytes;
    qx_tile_params params;

    Setup() {
        std::filesystem::copy_file(testing_support::sourceResources() + "/kovramapres/render_config.xml",
                                   resources / "render_config.xml");
        testing_support::ResourceBuilder::smallCountry().write(resources.path());
        qx_style_install_hooks();
        qx_init(resources.str().c_str(), data.str().c_str(), 512);
        qx_render_context_init(pixels.data(), 8, true);
        bytes = testing_support::build_tile(testing_support::dense_city_tile(), *qx_style_city());
        params.block_x = kX;
        params.block_y = kY;
        params.zoom = kZoom;
        params.region_id = 2;
        params.suffix_len = 3;
        params.style = qx_style_city();
        params.codes = codes.table();
        // The same tile as the one data tile of Guangzhou's region file.
        testing_support::RegionSpec spec;
        spec.codeItems = {{4, 0}, {8, 12}};
        for (int i = 0; i < 256; ++i) spec.codeValues.push_back((uint16_t)i);
        spec.suffixLength = 3;
        testing_support::RegionGroup g;
        g.originX = kX;
        g.originY = kY;
        testing_support::RegionTile t;
        t.bytes = bytes;
        g.tiles = {t};
        spec.groups = {g, testing_support::RegionGroup{}};
        testing_support::writeRegionFiles(data.str() + "/guangdong/guangzhou.dat", testing_support::buildRegion(spec), {});
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_DecodeDenseTile(benchmark::State& state) {
    Setup& s = setup();
    qx_decoded_tile tile;
    for (auto _ : state) {
        qx_tile_decode(s.bytes.data(), s.bytes.size(), &s.params, &tile);
        benchmark::DoNotOptimize(tile.feature_count);
    }
    state.counters["features"] = tile.feature_count;
}
BENCHMARK(BM_DecodeDenseTile)->Unit(benchmark::kMicrosecond);

// Chains, labels and all drawing, from the decoded tile.
void BM_RenderDecoded(benchmark::State& state) {
    Setup& s = setup();
    qx_decoded_tile tile;
    qx_tile_decode(s.bytes.data(), s.bytes.size(), &s.params, &tile);
    const qx_decoded_tile* tiles[] = {&tile};
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(qx_render_decoded(kX, kY, kZoom, tiles, 1, &n));
    state.counters["labels"] = n;
}
BENCHMARK(BM_RenderDecoded)->Unit(benchmark::kMicrosecond);

// Everything but cairo: the same render on a cairo context in an error state, where every cairo
// call returns at once. Outside cairo = decode + this; cairo = RenderDecoded − this.
void BM_RenderWithoutCairo(benchmark::State& state) {
    Setup& s = setup();
    qx_decoded_tile tile;
    qx_tile_decode(s.bytes.data(), s.bytes.size(), &s.params, &tile);
    const qx_decoded_tile* tiles[] = {&tile};
    qx_render_context* c = qx_render_context_get();
    cairo_t* image_cr = c->cr;
    cairo_t* dead = cairo_create(c->surface);
    const double zero = 0;
    cairo_set_dash(dead, &zero, 1, 0);  // CAIRO_STATUS_INVALID_DASH: the context does nothing more
    c->cr = dead;
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(qx_render_decoded(kX, kY, kZoom, tiles, 1, &n));
    c->cr = image_cr;
    cairo_destroy(dead);
    state.counters["labels"] = n;
}
BENCHMARK(BM_RenderWithoutCairo)->Unit(benchmark::kMicrosecond);

// Cairo alone: the render's drawing recorded once, then replayed onto the tile's surface.
void BM_CairoReplay(benchmark::State& state) {
    Setup& s = setup();
    qx_decoded_tile tile;
    qx_tile_decode(s.bytes.data(), s.bytes.size(), &s.params, &tile);
    const qx_decoded_tile* tiles[] = {&tile};
    qx_render_context* c = qx_render_context_get();
    cairo_t* image_cr = c->cr;
    cairo_rectangle_t extent{0, 0, 512, 512};
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extent);
    cairo_t* rec_cr = cairo_create(rec);
    cairo_set_antialias(rec_cr, CAIRO_ANTIALIAS_FAST);
    c->cr = rec_cr;
    int n = 0;
    qx_render_decoded(kX, kY, kZoom, tiles, 1, &n);
    c->cr = image_cr;
    for (auto _ : state) {
        cairo_save(image_cr);
        cairo_set_source_surface(image_cr, rec, 0, 0);
        cairo_paint(image_cr);
        cairo_restore(image_cr);
        cairo_surface_flush(c->surface);
    }
    cairo_destroy(rec_cr);
    cairo_surface_destroy(rec);
}
BENCHMARK(BM_CairoReplay)->Unit(benchmark::kMicrosecond);

// The public call through the region file, the data-tile caches emptied every time.
void BM_RenderTileFromRegion(benchmark::State& state) {
    setup();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qx_clear_caches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(qx_render_tile(kX, kY, kZoom, &n));
    }
    state.counters["labels"] = n;
}
BENCHMARK(BM_RenderTileFromRegion)->Unit(benchmark::kMicrosecond);

// The calling thread's CPU time in seconds: on a machine shared with other work, wall time also
// counts the turns other programs take on the same cores.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// All sides in one loop, so that every share compares work done on the same machine at the same
// moment: decoding and the work outside cairo against cairo's own time (goal at most 0.4), and
// the render through the region file against cairo replaying its drawing (goal at most 1.3).
// Times are the thread's CPU time.
void BM_TileShares(benchmark::State& state) {
    struct Clock {
        static double now() { return threadSeconds(); }
    };
    auto seconds = [](double a, double b) { return b - a; };
    Setup& s = setup();
    qx_decoded_tile tile;
    qx_tile_decode(s.bytes.data(), s.bytes.size(), &s.params, &tile);
    const qx_decoded_tile* tiles[] = {&tile};
    qx_render_context* c = qx_render_context_get();
    cairo_t* image_cr = c->cr;
    cairo_t* dead = cairo_create(c->surface);
    const double zero = 0;
    cairo_set_dash(dead, &zero, 1, 0);
    cairo_rectangle_t extent{0, 0, 512, 512};
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extent);
    cairo_t* rec_cr = cairo_create(rec);
    cairo_set_antialias(rec_cr, CAIRO_ANTIALIAS_FAST);
    int n = 0;
    c->cr = rec_cr;
    qx_render_decoded(kX, kY, kZoom, tiles, 1, &n);
    c->cr = image_cr;
    double decode = 0, outside = 0, whole = 0, replay = 0, region = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        qx_tile_decode(s.bytes.data(), s.bytes.size(), &s.params, &tile);
        const auto t1 = Clock::now();
        c->cr = dead;
        benchmark::DoNotOptimize(qx_render_decoded(kX, kY, kZoom, tiles, 1, &n));
        c->cr = image_cr;
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(qx_render_decoded(kX, kY, kZoom, tiles, 1, &n));
        cairo_surface_flush(c->surface);
        const auto t3 = Clock::now();
        cairo_save(image_cr);
        cairo_set_source_surface(image_cr, rec, 0, 0);
        cairo_paint(image_cr);
        cairo_restore(image_cr);
        cairo_surface_flush(c->surface);
        const auto t4 = Clock::now();
        qx_clear_caches();
        const auto t5 = Clock::now();
        benchmark::DoNotOptimize(qx_render_tile(kX, kY, kZoom, &n));
        const auto t6 = Clock::now();
        decode += seconds(t0, t1);
        outside += seconds(t1, t2);
        whole += seconds(t2, t3);
        replay += seconds(t3, t4);
        region += seconds(t5, t6);
        state.SetIterationTime(seconds(t0, t4) + seconds(t5, t6));
    }
    cairo_destroy(rec_cr);
    cairo_surface_destroy(rec);
    cairo_destroy(dead);
    const double k = 1e6 / double(state.iterations());
    state.counters["decode_us"] = decode * k;
    state.counters["outside_cairo_us"] = (decode + outside) * k;
    state.counters["cairo_us"] = (whole - outside) * k;
    state.counters["outside_share"] = (decode + outside) / (whole - outside);
    state.counters["region_vs_replay"] = region / replay;
}
BENCHMARK(BM_TileShares)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
