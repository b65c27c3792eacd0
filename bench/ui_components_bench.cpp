// Shared screen pieces on their hot paths: a 100-row form table sized and outlined, a long
// keyword label laid out, and a 1,000-row load-more list scrolled from end to end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/labels/rt_label.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"
#include "ui/lists/ui_table_view_pull.h"

namespace {

class Heights : public kit::TableViewDelegate {
public:
    std::optional<float> heightForRow(kit::TableView& t, kit::IndexPath p) override {
        return static_cast<CellTableView&>(t).heightOfCellAtIndexPath(p);
    }
};

void BM_CellTableSizeAndBorders100Rows(benchmark::State& state) {
    auto cells = std::make_shared<TableCellViewDataSource>();
    for (int i = 0; i < 100; ++i)
        cells->addCellView(TableCellViewFactory::createCellViewWithContentView(
            std::make_shared<kit::View>(kit::Rect{0, 0, 300, 40.f + static_cast<float>(i % 3) * 5})));
    auto heights = std::make_shared<Heights>();
    auto table = std::make_shared<CellTableView>(kit::Rect{0, 0, 300, 10});
    table->dataSource = cells;
    table->setDelegate(heights);
    int round = 0;
    for (auto _ : state) {
        table->sizeToFit();
        table->resetBorders();
        // A different third of the rows fails each round, in runs of adjacent rows.
        for (int row = round % 3; row < 100; row += 3) table->addShowBorderRow(row);
        for (int row = (round + 1) % 3; row < 100; row += 9) table->addShowBorderRow(row);
        table->refreshBorders();
        ++round;
        benchmark::DoNotOptimize(table->frame());
    }
}
BENCHMARK(BM_CellTableSizeAndBorders100Rows)->Unit(benchmark::kMicrosecond);

void BM_RTLabel2000CharsWith30Keywords(benchmark::State& state) {
    const std::string piece = "乘坐B12路公交车到达Station站后步行约300米向东 walk east to Gate ";
    std::string text;
    std::vector<std::string> keywords;
    while (kit::utf16Length(text) < 2000) {
        text += piece;
        if (keywords.size() < 30) keywords.push_back(keywords.size() % 2 ? "Station" : "B12路");
    }
    text = kit::utf16Prefix(text, 2000);
    kit::PangoTextMeasurer& measurer = kit::PangoTextMeasurer::shared();
    RTLabel label({0, 0, 300, 4000});
    label.setText(text, kit::Font::system(13), kit::Color::black());
    label.setKeyWordTextArray(keywords, kit::Font::boldSystem(13), kit::Color::rgb(0xFF9000));
    label.layout(measurer);  // warms the measurer
    for (auto _ : state) {
        label.setText(text, kit::Font::system(13), kit::Color::black());
        label.setKeyWordTextArray(keywords, kit::Font::boldSystem(13), kit::Color::rgb(0xFF9000));
        benchmark::DoNotOptimize(label.layout(measurer).lines.size());
    }
}
BENCHMARK(BM_RTLabel2000CharsWith30Keywords)->Unit(benchmark::kMicrosecond);

// Counts the cells it makes.
class CountingRows : public kit::TableViewDataSource {
public:
    int numberOfRows(kit::TableView&, int) override { return 1000; }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override {
        ++made;
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, "row");
        cell->textLabel()->text = std::to_string(path.row);
        return cell;
    }
    long made = 0;
};

void BM_LoadMoreList1000RowsScrolledEndToEnd(benchmark::State& state) {
    auto rows = std::make_shared<CountingRows>();
    auto table = std::make_shared<UITableViewPull>(kit::Rect{0, 0, 320, 480});
    table->dataSource = rows;
    table->setNeedFooterView(true);
    table->reloadData();
    table->layoutIfNeeded();
    table->addFooterViewIfNeededOrSetFooterViewFrameY();
    long perPass = 0;
    size_t mostCells = 0;
    for (auto _ : state) {
        long before = rows->made;
        for (float y = 0; y <= table->contentSize().height - 480; y += 240) {
            table->setContentOffset({0, y});
            table->layoutIfNeeded();
            mostCells = std::max(mostCells, table->visibleCells().size());
        }
        table->setContentOffset({0, 0});
        table->layoutIfNeeded();
        perPass = rows->made - before;
    }
    // Each row's cell is made once as it scrolls in; no more cells live than rows in view.
    state.counters["cellsPerPass"] = static_cast<double>(perPass);
    state.counters["mostLiveCells"] = static_cast<double>(mostCells);
    state.counters["visibleRows"] = static_cast<double>(table->indexPathsForVisibleRows().size());
}
BENCHMARK(BM_LoadMoreList1000RowsScrolledEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
