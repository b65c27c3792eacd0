// The map view's frame loop: one steady frame of a full 640 x 1136 map whose tiles are all
// present (after the fade), alone and against a tiles-only floor, one frame right after a pan of
// half a tile (new column asked for), and the time from a pan of one tile to a settled map whose
// new column the render threads drew.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_context.h"
#include "kit/gl/gl_drawable.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tile_builder.h"
#include "tests/support/source_paths.h"

namespace {

std::unique_ptr<GeoMapView> makeMap() {
    applyRuntimeConfig();
    GeoMapView::Options options;
    options.startThreads = false;
    auto view = std::make_unique<GeoMapView>(kit::Rect(0, 0, 640, 1136), options);
    if (!view->hasSurface()) return nullptr;
    view->zoomLevel = 16;
    view->renderMap(GeoUtil::handlePortrayMapRequest({20000.5 * 512, 9000.5 * 512}, 16));
    view->fadingStartTime = view->now() - 10;
    std::vector<uint16_t> px(512 * 512);
    for (size_t i = 0; i < px.size(); ++i) px[i] = ((i / 16 + i / 8192) & 1) ? 0xF79D : 0xB65C;
    const GeoXYZ c = view->centerXYZ;
    std::lock_guard<std::recursive_mutex> lock(view->drawingLock);
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            GeoTile tile = view->mapLayers.front()->createTile();
            tile.xyz() = {c.x + dx, c.y + dy, 16};
            view->tileThreadPool->addTileInfo(
                {}, GeoTileThreadPool::getTileTexRefWithBuf(px.data(), 512), tile, {});
        }
    }
    return view;
}

void BM_SteadyMapFrame(benchmark::State& state) {
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    auto view = makeMap();
    if (!view) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
        view->drawFrame();
        benchmark::DoNotOptimize(view->pixelAt(320, 568));
    }
}
BENCHMARK(BM_SteadyMapFrame)->Unit(benchmark::kMillisecond);

void BM_FrameAfterPan(benchmark::State& state) {
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    auto view = makeMap();
    if (!view) {
        state.SkipWithError("no surface");
        return;
    }
    float step = 256;
    for (auto _ : state) {
        view->moveViewX(step, 0, 16);
        step = -step;
        view->drawFrame();
        benchmark::DoNotOptimize(view->pixelAt(320, 568));
    }
}
BENCHMARK(BM_FrameAfterPan)->Unit(benchmark::kMillisecond);

// The floor: only the tiles, in a context and drawable of its own at the same size: a clear and
// 3 x 4 opaque textured 512-pixel quads, done when the pixels are.
class TilesOnlyFloor {
public:
    bool ok = false;

    TilesOnlyFloor() {
        context_ = kit::GLContext::create();
        if (!context_ || !context_->makeCurrent()) return;
        drawable_ = kit::GLDrawable::create(640, 1136);
        if (!drawable_) return;
        std::vector<uint16_t> px(512 * 512);
        for (int i = 0; i < 12; ++i) {
            for (size_t p = 0; p < px.size(); ++p) px[p] = (((p / 16 + p / 8192) + i) & 1) ? 0xF79D : 0xB65C;
            textures_.push_back(GeoTileThreadPool::getTileTexRefWithBuf(px.data(), 512));
        }
        ok = std::find(textures_.begin(), textures_.end(), 0u) == textures_.end();
    }
    ~TilesOnlyFloor() {
        if (context_ && context_->makeCurrent()) {
            glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
            drawable_.reset();
        }
    }

    void draw() {
        context_->makeCurrent();
        drawable_->bind();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0, 640, 1136, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        static const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glClearColor(0.957f, 0.953f, 0.937f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                const float x0 = -200.0f + c * 512, y0 = -250.0f + r * 512;
                const GLfloat v[] = {x0, y0, x0 + 512, y0, x0, y0 + 512, x0 + 512, y0 + 512};
                glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(r * 3 + c)]);
                glVertexPointer(2, GL_FLOAT, 0, v);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    }

private:
    std::unique_ptr<kit::GLContext> context_;
    std::unique_ptr<kit::GLDrawable> drawable_;
    std::vector<GLuint> textures_;
};

double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The steady map frame against the tiles-only floor, one after the other in every iteration so
// that both see the same machine (goal: the map frame at most 1.15 times the floor). The software
// driver draws on threads of its own, so the process's CPU time is given beside the wall time:
// on a loaded machine it is the steadier of the two.
void BM_SteadyFrameOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    auto view = makeMap();
    TilesOnlyFloor floor;
    if (!view || !floor.ok) {
        state.SkipWithError("no surface");
        return;
    }
    double floorWall = 0, mapWall = 0, floorCpu = 0, mapCpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = processSeconds();
        floor.draw();
        const auto t1 = Clock::now();
        const double c1 = processSeconds();
        view->drawFrame();
        const auto t2 = Clock::now();
        const double c2 = processSeconds();
        floorWall += std::chrono::duration<double>(t1 - t0).count();
        mapWall += std::chrono::duration<double>(t2 - t1).count();
        floorCpu += c1 - c0;
        mapCpu += c2 - c1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floorWall * 1e3 / n;
    state.counters["map_ms"] = mapWall * 1e3 / n;
    state.counters["map_over_floor"] = mapWall / floorWall;
    state.counters["cpu_map_over_floor"] = mapCpu / floorCpu;
}
BENCHMARK(BM_SteadyFrameOverFloor)->Unit(benchmark::kMillisecond)->UseManualTime();

// A strip of data tiles east of Guangzhou, each with a park, water, a block and two streets, so
// the render threads do real drawing work.
constexpr int kStripWidth = 160, kStripHeight = 8;
constexpr int kResidential = 5, kWater = 3, kGreen = 4, kMainRoad = 11, kStreet = 12;

testing_support::TileSpec stripTile(int dx, int dy) {
    using testing_support::TileFeature;
    auto area = [](int type, int x0, int y0, int x1, int y1) {
        TileFeature f;
        f.type = type;
        f.points = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
        return f;
    };
    auto street = [](int type, std::vector<testing_support::TilePoint> pts) {
        TileFeature f;
        f.type = type;
        f.points = std::move(pts);
        return f;
    };
    testing_support::TileSpec spec;
    spec.old_features = {
        area(kResidential, 0, 0, 256, 256), area((dx + dy) % 2 ? kWater : kGreen, 20, 20, 120, 110),
        area(kGreen, 150, 140, 240, 230),
        street(kMainRoad, {{0, 128, 0}, {90, 132, 0}, {180, 124, 0}, {256, 128, 0}}),
        street(kStreet, {{128, 0, 0}, {124, 90, 0}, {132, 180, 0}, {128, 256, 0}})};
    return spec;
}

class StripMap {
public:
    bool ok = false;
    int originX = 0, originY = 0;  // engine tile of the strip's north-west corner

    StripMap() {
        const auto res = dir_.path() / "res", data = dir_.path() / "data";
        std::filesystem::create_directories(res);
        std::filesystem::copy_file(testing_support::sourceResources() + "/kovramapres/render_config.xml",
                                   res / "render_config.xml");
        testing_support::ResourceBuilder::smallCountry().write(res);
        qx_style_install_hooks();
        if (qx_init(res.c_str(), data.c_str(), 512) != 0) return;
        qx_style_set city, national;
        if (qx_style_load((res / "render_config.xml").c_str(), &city, &national) != 0) return;
        int64_t gx, gy;
        qx_lonlat_to_global(113.3, 23.2, &gx, &gy);
        originX = static_cast<int>(gx >> 8) - 2;
        originY = static_cast<int>(gy >> 8) - kStripHeight / 2;
        const auto region = testing_support::buildLevel16Block(
            static_cast<uint32_t>(originX), static_cast<uint32_t>(originY), kStripWidth,
            kStripHeight,
            [&](int dx, int dy) { return testing_support::build_tile(stripTile(dx, dy), city); });
        testing_support::writeRegionFiles((data / "guangdong" / "guangzhou.dat").string(), region,
                                          {});
        ok = true;
    }
    ~StripMap() {
        qx_destroy();
        kit::RunLoop::main().discardAll();
    }

private:
    testing_support::TempDir dir_;
};

// Frames until no new tile arrives for a while; the number of tiles stored then.
unsigned long settle(GeoMapView& view, kit::VirtualClock& clock, double quiet) {
    for (;;) {
        const unsigned long stored = view.tileThreadPool->tilesStored();
        if (!kit::RunLoop::main().runUntil(
                [&] { return view.tileThreadPool->tilesStored() > stored; }, quiet))
            return stored;
        clock.advance(kit::DisplayLink::kRefreshInterval);
    }
}

void BM_PanToSettledMap(benchmark::State& state) {
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    resetGeoConfig();
    applyRuntimeConfig();
    kit::VirtualClock clock;
    StripMap strip;
    if (!strip.ok) {
        state.SkipWithError("engine data not made");
        return;
    }
    {
        GeoMapView view(kit::Rect(0, 0, 640, 1136), GeoMapView::Options{});
        const int vx = strip.originX + 1 - 32768, vy = 32767 - (strip.originY + kStripHeight / 2);
        view.zoomLevel = 16;
        view.renderMap(GeoUtil::handlePortrayMapRequest({(vx + 0.5) * 512, (vy + 0.5) * 512}, 16));
        view.fadingStartTime = clock.now() - 1;
        view.startAnimation();
        clock.advance(kit::DisplayLink::kRefreshInterval);
        settle(view, clock, 1.0);
        // One pan of a whole tile to learn how many tiles a revealed column holds.
        unsigned long before = view.tileThreadPool->tilesStored();
        view.moveViewX(-512, 0, 16);
        view.refreshMap();
        clock.advance(kit::DisplayLink::kRefreshInterval);
        const unsigned long column = settle(view, clock, 1.0) - before;
        if (column == 0) {
            state.SkipWithError("no tiles rendered");
            return;
        }
        int pans = 1;
        for (auto _ : state) {
            if (++pans >= kStripWidth - 4) {
                state.SkipWithError("strip too short for the iterations");
                break;
            }
            before = view.tileThreadPool->tilesStored();
            view.moveViewX(-512, 0, 16);
            view.refreshMap();
            clock.advance(kit::DisplayLink::kRefreshInterval);
            if (!kit::RunLoop::main().runUntil(
                    [&] { return view.tileThreadPool->tilesStored() >= before + column; }, 10)) {
                state.SkipWithError("tiles did not arrive");
                break;
            }
            // Frames until the map pauses: the last tile shown and faded in. The fade's own
            // duration passes on the virtual clock, so this measures the work, not the wait.
            for (int i = 0; i < 600 && !view.isPaused(); ++i)
                clock.advance(kit::DisplayLink::kRefreshInterval);
        }
        state.counters["tiles_per_pan"] = static_cast<double>(column);
    }
    resetGeoConfig();
}
BENCHMARK(BM_PanToSettledMap)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
