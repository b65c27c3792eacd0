// Text measurement through pango with a warm cache, as labels and table cells re-measure texts,
// and the breaking of long pasted texts into lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kit/gfx/pango_text_measurer.h"
#include "kit/gfx/text_layout.h"

namespace {

const std::vector<std::string>& texts() {
    static const std::vector<std::string> t = {
        "北京市海淀区中关村大街27号",
        "Harbor Beans Coffee 港豆咖啡",
        "距离您 1.2 公里",
        "302路 公交车 开往 天安门西",
        "人均 ¥85  口味 8.1 环境 7.9 服务 8.0",
        "Hotel booking confirmed",
        "详情",
        "地铁4号线 西直门站 C口 出站后向北步行200米即到",
    };
    return t;
}

void BM_SingleLineWidthWarm(benchmark::State& state) {
    kit::PangoTextMeasurer m;
    kit::Font font = kit::Font::system(15);
    for (const auto& t : texts()) m.measure(t, font);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.measure(texts()[i++ % texts().size()], font));
    }
}
BENCHMARK(BM_SingleLineWidthWarm);

void BM_WrappedInWidthWarm(benchmark::State& state) {
    kit::PangoTextMeasurer m;
    kit::Font font = kit::Font::system(13);
    for (const auto& t : texts()) m.measure(t, font, 120, 0, kit::LineBreakMode::WordWrap);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            m.measure(texts()[i++ % texts().size()], font, 120, 0, kit::LineBreakMode::WordWrap));
    }
}
BENCHMARK(BM_WrappedInWidthWarm);

void BM_TruncatedOneLineWarm(benchmark::State& state) {
    kit::PangoTextMeasurer m;
    kit::Font font = kit::Font::boldSystem(16);
    for (const auto& t : texts()) m.measure(t, font, 100, 1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.measure(texts()[i++ % texts().size()], font, 100, 1));
    }
}
BENCHMARK(BM_TruncatedOneLineWarm);

// For scale: the same single-line measurement with nothing cached.
void BM_SingleLineWidthCold(benchmark::State& state) {
    kit::PangoTextMeasurer m;
    kit::Font font = kit::Font::system(15);
    size_t i = 0;
    for (auto _ : state) {
        std::string t = texts()[i % texts().size()] + std::to_string(i);
        ++i;
        benchmark::DoNotOptimize(m.measure(t, font));
    }
}
BENCHMARK(BM_SingleLineWidthCold);

// A text pasted without a single space (25 KB and 100 KB), broken into the lines of a text view
// the width of a phone: it must take a moment, not seconds, on the main thread.
void BM_LongWordWrapped(benchmark::State& state) {
    kit::PangoTextMeasurer m;
    kit::Font font = kit::Font::system(15);
    std::string text;
    while (text.size() < size_t(state.range(0))) text += "abcdefghij0123456789";
    kit::TextLayoutOptions options;
    options.maxWidth = 288;
    for (auto _ : state) {
        auto layout = kit::TextLayout::make(text, font, kit::Color::black(), m, options);
        benchmark::DoNotOptimize(layout.lines.size());
    }
}
BENCHMARK(BM_LongWordWrapped)->Arg(25'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
