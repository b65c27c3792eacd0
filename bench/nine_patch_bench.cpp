// A map label's stretched background: one nine-patch picture drawn for a 120 x 40 content.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "kit/gfx/image.h"
#include "render/labels/nine_patch_drawable.h"
#include "tests/support/source_paths.h"

namespace {

void BM_NinePatchGetImage120x40(benchmark::State& state) {
    // The file sits under the source tree's resources, in the bundle's mapIcon folder.
    auto file = std::filesystem::path(testing_support::sourceResources()) / "qxmap-icon.bundle" / "mapIcon" /
                "ic_map_county.9.png";
    // Loaded at scale 1. A missing file skips the benchmark instead of crashing it.
    auto source = kit::Image::fromFile(file.string(), 1);
    if (!source) {
        state.SkipWithError("ic_map_county.9.png missing");
        return;
    }
    // The drawable is made once, so only getImage for a 120 x 40 content is timed.
    auto drawable = qxNinePatchDrawable::ninePatchDrawable(*source);
    if (!drawable) {
        state.SkipWithError("picture refused");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(drawable->getImage({120, 40}));
}
BENCHMARK(BM_NinePatchGetImage120x40)->Unit(benchmark::kMicrosecond);

}  // namespace
