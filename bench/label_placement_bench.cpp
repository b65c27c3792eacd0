// Label placement of a dense screen: 600 point-label candidates and 200 street names laid on
// the collision grid of a 1080 x 1920 screen, with their fades, as one label pass does.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/qx_render.h"
#include "kit/gfx/text_measurer.h"
#include "render/qx_grid.h"
#include "render/qx_label.h"
#include "render/qx_label_placement.h"

namespace {

struct Scene {
    std::vector<std::vector<_qx_point>> points;
    std::vector<std::shared_ptr<qxLabel>> pointLabels, streets;
};

Scene makeScene() {
    Scene s;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 255), tile(0, 4);
    static const char kName[] = "\xD6\xD0\xC9\xBD\xC2\xB7";
    s.points.reserve(800);
    for (int i = 0; i < 800; ++i) {
        _qx_label l{};
        l.text = kName;
        l.font_size = 14;
        l.type = 8;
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
        auto label = qxLabel::labelWithEnginelabel(l, {100 + tile(rng), 100 + tile(rng), 15});
        (i < 600 ? s.pointLabels : s.streets).push_back(label);
    }
    return s;
}

void BM_LabelPass(benchmark::State& state) {
    kit::FixedTextMeasurer measurer;
    qxLabel::setTextMeasurer(&measurer);
    Scene scene = makeScene();
    qxGrid grid(1080, 1920, 7);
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
            if (grid.isRectOutBound(*r)) continue;
            if (grid.isGridIntersect(*r)) {
                qxLabelPlacement::fadeBlocked(*l, now);
            } else {
                r->owner = l.get();
                grid.addRect(r);
                qxLabelPlacement::fadeFree(*l, now);
                ++placed;
            }
        }
        for (auto& l : scene.streets) placed += qxLabelPlacement::layoutLineLabel(*l, frame, grid);
        benchmark::DoNotOptimize(placed);
    }
    qxLabel::setTextMeasurer(nullptr);
}
BENCHMARK(BM_LabelPass)->Unit(benchmark::kMicrosecond);

}  // namespace
