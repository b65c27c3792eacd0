// From a click on a list row to the window's new frame: the mouse events become a tap through
// the window input, the row is selected, and the window is drawn again at scale 2 (the picture
// the desktop window copies to its texture). With a display, the desktop window's own path too:
// the frame drawn into the streaming texture and shown.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/window/desktop_window.h"
#include "kit/window/window_input.h"

using namespace kit;

namespace {

// Forty rows of a title and a grey detail line; a selection is noted.
struct Rows : TableViewDataSource, TableViewDelegate {
    int selected = -1;
    int numberOfRows(TableView&, int) override { return 40; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath path) override {
        auto cell = TableViewCell::create(TableViewCellStyle::Subtitle);
        cell->textLabel()->text = "云杉茶居 " + std::to_string(path.row + 1);
        cell->detailTextLabel()->text = "广州市天河区示例路 " + std::to_string(path.row + 1) + " 号 · 120米";
        return cell;
    }
    void didSelectRow(TableView& table, IndexPath path) override {
        selected = path.row;
        table.deselectRow(path, false);
    }
};

struct Screen {
    VirtualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table;
    WindowInput input{[this] { return clock.now(); }};

    Screen() {
        Application::reset();
        DeviceProfile phone;
        phone.screenSize = {320, 568};
        Application::shared().setDevice(phone);
        window = std::make_shared<Window>(Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        table = std::make_shared<TableView>(Rect(0, 64, 320, 504));
        table->dataSource = rows;
        table->setDelegate(rows);
        window->addSubview(table);
        table->reloadData();
        window->layoutIfNeeded();
    }
    ~Screen() { Application::reset(); }

    void click(int row) {
        const Point p{160, 64 + 44.0f * row + 22};
        input.handle(*window, InputEvent::button(InputEvent::Kind::ButtonDown, p));
        input.handle(*window, InputEvent::button(InputEvent::Kind::ButtonUp, p));
        clock.runUntilIdle();
    }
};

void BM_ClickRowToFrame(benchmark::State& state) {
    Screen s;
    ViewRenderer::render(*s.window, 2, true);  // warms the font caches
    int i = 0;
    for (auto _ : state) {
        s.click(i++ % 8);
        s.window->layoutIfNeeded();
        auto frame = ViewRenderer::render(*s.window, 2, true);
        benchmark::DoNotOptimize(frame);
    }
    if (s.rows->selected < 0) state.SkipWithError("the click selected no row");
}
BENCHMARK(BM_ClickRowToFrame)->Unit(benchmark::kMillisecond);

// Needs a display (DISPLAY); skipped without one.
void BM_ClickRowToWindow(benchmark::State& state) {
    Screen s;
    std::string error;
    DesktopWindow::Options options;
    auto desktop = DesktopWindow::displayPresent() ? DesktopWindow::open(options, error) : nullptr;
    if (!desktop) {
        state.SkipWithError("no display");
        return;
    }
    desktop->drawFrame = [&](Image& frame) { ViewRenderer::renderInto(*s.window, frame); };
    desktop->start(RunLoop::main());
    int i = 0;
    for (auto _ : state) {
        s.click(i++ % 8);
        desktop->presentIfChanged(true);
    }
}
BENCHMARK(BM_ClickRowToWindow)->Unit(benchmark::kMillisecond);

}  // namespace
