// Rendering a full 640x1136 screen (320x568 points at scale 2) of labels and images.
#include <benchmark/benchmark.h>

#include "kit/gfx/graphics_context.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/base/window.h"

using namespace kit;

namespace {

std::shared_ptr<Image> icon() {
    ImageContext ctx(Size{30, 30}, 2);
    ctx.context().setFillColor(Color::rgb(0xFF9000));
    ctx.context().fillEllipse(Rect(0, 0, 30, 30));
    return ctx.image()->named("icon");
}

// Twelve rows of an icon, a title and a grey detail line, like a result list.
std::shared_ptr<Window> screen() {
    DeviceProfile phone;
    phone.screenSize = {320, 568};
    Application::shared().setDevice(phone);
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    window->backgroundColor = Color::rgb(0xEBEBEB);
    auto image = icon();
    for (int i = 0; i < 12; ++i) {
        auto row = std::make_shared<View>(Rect(0, 20 + i * 45, 320, 44));
        row->backgroundColor = Color::whiteColor();
        auto iv = std::make_shared<ImageView>(image);
        iv->setFrame(Rect(8, 7, 30, 30));
        auto title = std::make_shared<Label>(Rect(46, 4, 260, 20));
        title->text = "北京市海淀区中关村大街 " + std::to_string(i + 1) + " 号";
        title->font = Font::boldSystem(15);
        auto detail = std::make_shared<Label>(Rect(46, 24, 260, 16));
        detail->text = "距离 1.2 公里 · 人均 ¥45 · Open 10:00-22:00";
        detail->font = Font::system(12);
        detail->textColor = Color::rgb(0x8B8B8B);
        row->addSubview(iv);
        row->addSubview(title);
        row->addSubview(detail);
        window->addSubview(row);
    }
    return window;
}

void BM_RenderFullScreen(benchmark::State& state) {
    auto window = screen();
    ViewRenderer::render(*window, 2, true);  // warms the font caches
    for (auto _ : state) {
        auto image = ViewRenderer::render(*window, 2, true);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderFullScreen)->Unit(benchmark::kMillisecond);

// A screen where one label changes between renders, as when a list updates a row.
void BM_RenderFullScreenOneLabelChanged(benchmark::State& state) {
    auto window = screen();
    auto* label = static_cast<Label*>(window->subviews()[5]->subviews()[1].get());
    ViewRenderer::render(*window, 2, true);
    int i = 0;
    for (auto _ : state) {
        label->text = "北京市海淀区中关村大街 " + std::to_string(++i % 100) + " 号";
        label->setNeedsDisplay();
        auto image = ViewRenderer::render(*window, 2, true);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderFullScreenOneLabelChanged)->Unit(benchmark::kMillisecond);

}  // namespace
