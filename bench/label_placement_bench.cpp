// Label placement of a dense screen: 600 point-label candidates and 200 street names laid on
// the collision grid of a 1080 x 1920 screen, with their fades, as one label pass does; and the
// map view's whole label pass over the same candidates, drawing with OpenGL ES once every text
// texture is made.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "engine/draw/qx_render.h"
#include "kit/gfx/text_measurer.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_grid.h"
#include "render/labels/qx_label.h"
#include "render/labels/qx_label_pass.h"
#include "render/labels/qx_label_placement.h"

namespace {

struct Scene {
    std::vector<std::vector<_qx_point>> points;
    std::vector<std::shared_ptr<qxLabel>> pointLabels, streets;
};

// Seeding mt19937 with 7 gives every call the same coordinates and tiles. With distinctNames false
// all 800 labels share kName; with it true the first 600 get "N0" to "N599" and the last 200 keep
// kName.
Scene makeScene(bool distinctNames = false) {
    Scene s;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 255), tile(0, 4);
    static const char kName[] = "\xD6\xD0\xC9\xBD\xC2\xB7";
    std::vector<std::string> names;
    for (int i = 0; i < 800; ++i) names.push_back(distinctNames ? "N" + std::to_string(i) : kName);
    // Each label's points field points into the inner vector pushed just before it, so the outer
    // vector is sized for all 800 up front rather than grown while those pointers are handed out.
    s.points.reserve(800);
    for (int i = 0; i < 800; ++i) {
        _qx_label l{};
        l.text = i < 600 || !distinctNames ? names[size_t(i)].c_str() : kName;
        l.font_size = 14;
        l.type = 8;
        // The first 600 are single points with style 2. The rest are three-point lines: x=10, y=50
        // gives (10,50), (130,80), (210,40).
        if (i < 600) {
            s.points.push_back({{coord(rng), coord(rng), 0}});
            l.style = 2;
        } else {
            int x = coord(rng), y = coord(rng);
            s.points.push_back({{x, y, 0}, {x + 120, y + 30, 0}, {x + 200, y - 10, 0}});
            l.style = 0;
        }
        l.points = s.points.back().data();
        l.point_count = int32_t(s.points.back().size());
        // tile(rng) yields 0 to 4, so labels fall on tiles 100 to 104 in x and y at zoom 15, a 5 x
        // 5 block around tile 102.
        auto label = qxLabel::labelWithEnginelabel(l, {100 + tile(rng), 100 + tile(rng), 15});
        (i < 600 ? s.pointLabels : s.streets).push_back(label);
    }
    return s;
}

// Each iteration clears the grid and advances now by one 60 Hz frame. It places point labels
// before streets, so streets only get cells the point labels left free.
void BM_LabelPass(benchmark::State& state) {
    kit::FixedTextMeasurer measurer;
    qxLabel::setTextMeasurer(&measurer);
    Scene scene = makeScene();
    qxGrid grid(1080, 1920, 7);
    // The centre (540, 960) is the middle of the 1080 x 1920 screen, and tile (102, 102, 15) is
    // the middle of the 100 to 104 block built by makeScene.
    const qxLabelPlacement::Frame frame{{540, 960}, {0, 0}, {102, 102, 15}, 1, 0, 1};
    double now = 1000;
    for (auto _ : state) {
        grid.clean();
        now += 1.0 / 60;
        int placed = 0;
        for (auto& l : scene.pointLabels) {
            GeoXYFloat p = qxLabelPlacement::screenPoint(frame.center, frame.delta, frame.centerXYZ,
                                                         l->xyz(), l->points()[0], 1, 0, 1);
            auto r = std::make_shared<qxRectInteger>(qxLabelPlacement::pointLabelRect(
                2, p.x, p.y, int32_t(l->size().width + 4), int32_t(l->size().height), 0, 0));
            // A candidate outside the grid gets neither fade, so its fade state carries over
            // unchanged.
            if (grid.isRectOutBound(*r)) continue;
            if (grid.isGridIntersect(*r)) {
                qxLabelPlacement::fadeBlocked(*l, now);
            } else {
                // Once added, the rectangle blocks every later candidate in this pass that
                // intersects it.
                r->owner = l.get();
                grid.addRect(r);
                qxLabelPlacement::fadeFree(*l, now);
                ++placed;
            }
        }
        // layoutLineLabel returns how many street labels it placed on the same grid.
        for (auto& l : scene.streets) placed += qxLabelPlacement::layoutLineLabel(*l, frame, grid);
        benchmark::DoNotOptimize(placed);
    }
    qxLabel::setTextMeasurer(nullptr);
}
BENCHMARK(BM_LabelPass)->Unit(benchmark::kMicrosecond);

// The shipped pass on a 1080 x 1920 headless map view: the same 800 candidates (600 with names
// of their own) spread over 5 x 5 tiles, placed, faded and drawn; textures made beforehand.
void BM_MapViewLabelPass(benchmark::State& state) {
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        state.SkipWithError("no EGL/GL here");
        return;
    }
    kit::VirtualClock clock;
    kit::FixedTextMeasurer measurer;
    qxLabel::setTextMeasurer(&measurer);
    applyRuntimeConfig();
    GeoMapView::Options options;
    options.startThreads = false;
    auto view = std::make_unique<GeoMapView>(kit::Rect(0, 0, 1080, 1920), options);
    view->labelLists = std::make_shared<qxLabelPass>(*view, 0);
    view->labelLists->install();
    view->zoomLevel = 15;
    // 102.5 * 512 is the middle of tile 102 in zoom-15 pixels, the same centre BM_LabelPass uses.
    view->renderMap(GeoUtil::handlePortrayMapRequest({102.5 * 512, 102.5 * 512}, 15));
    Scene scene = makeScene(true);
    std::vector<std::shared_ptr<qxLabel>> all = scene.pointLabels;
    all.insert(all.end(), scene.streets.begin(), scene.streets.end());
    // drawingLock is held for setup, warm-up and every timed pass.
    std::unique_lock<std::recursive_mutex> lock(view->drawingLock);
    view->setFramebuffer();
    // Clearing and re-adding all 800 candidates makes each call start from the same set.
    auto pass = [&] {
        view->labelLists->clearPriorityLabels();
        view->labelLists->addLabelsToPriorityLabels(all);
        return view->labelLists->shownLabelsWithScale(1, true, true);
    };
    // Every text texture made and every fade over before timing.
    for (int i = 0; i < 200; ++i) {
        // 200 passes at 1/60 s each move the virtual clock on by about 3.3 s.
        pass();
        clock.advance(1.0 / 60);
    }
    size_t shown = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pass());
        glFlush();
    }
    for (const auto& bucket : view->labelLists->lastShownLabels) shown += bucket.size();
    state.counters["shown"] = double(shown);
    // The lock is a member of the view, so it must be released before the view is destroyed.
    lock.unlock();
    view.reset();
    // The measurer is a local, so the global pointer is cleared before it goes out of scope.
    qxLabel::setTextMeasurer(nullptr);
}
BENCHMARK(BM_MapViewLabelPass)->Unit(benchmark::kMicrosecond);

}  // namespace
