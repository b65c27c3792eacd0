// Filing 3,000 district names by initial letter, and a grouped reload of them in the picker.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/base/utf16.h"
#include "kit/ui/base/application.h"
#include "ui/pickers/custom_picker_view.h"
#include "ui/pickers/filter_data_source.h"
#include "ui/pickers/hanzi_initial_letter.h"
#include "ui/pickers/letter_sections.h"

namespace {

// Names of two or three characters spread over the table, with some Latin and digit starts.
std::vector<std::string> names(int count) {
    // The linear congruential step wraps modulo 2^32 through unsigned arithmetic. Every 50th name
    // starts with "A" plus its index. Every 70th is overwritten with its index plus "号", so at i =
    // 0 or 350 the digit start wins.
    std::vector<std::string> out;
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (i % 50 == 0) name = "A" + std::to_string(i);
        if (i % 70 == 0) name = std::to_string(i) + "号";
        for (int k = 0; k < 3; ++k)
            kit::appendUtf8(name, char32_t(kHanziInitialFirst + next() % kHanziInitialLetterCount));
        out.push_back(name + "区");
    }
    return out;
}

void BM_GroupThreeThousandNames(benchmark::State& state) {
    auto list = names(3000);
    for (auto _ : state) {
        // LetterSections is rebuilt each iteration, so the timing covers grouping all 3,000 names.
        LetterSections sections(list, std::nullopt);
        benchmark::DoNotOptimize(sections.numberOfSections());
    }
}
BENCHMARK(BM_GroupThreeThousandNames)->Unit(benchmark::kMicrosecond);

// The delegate reports main index 0 as the component whose sub-table is grouped.
struct Grouping : CustomPickerViewDelegate {
    int mainIndexOfNeedGroupedSubTable() override { return 0; }
};

void BM_GroupedReloadWithIndexBar(benchmark::State& state) {
    kit::Application::reset();
    auto source = std::make_shared<FilterDataSource>(0, 0, std::vector<std::vector<std::string>>{names(3000)},
                                                     std::vector<std::string>{"北京"}, 2);
    auto grouping = std::make_shared<Grouping>();
    auto picker = kit::make<CustomPickerView>(kit::Rect(0, 45, 320, 225));
    picker->dataSource = source;
    picker->delegate = grouping;
    // One reload and a selection of row 0 happen before timing, so every timed reload starts from
    // the same selected state.
    picker->reloadAllComponents();
    picker->selectRow(0, 0, false);
    for (auto _ : state) {
        picker->reloadAllComponents();
        benchmark::DoNotOptimize(picker->subTableView()->visibleCells().size());
    }
    state.counters["cells"] = double(picker->subTableView()->visibleCells().size());
    state.counters["sections"] = picker->sections().numberOfSections();
}
BENCHMARK(BM_GroupedReloadWithIndexBar)->Unit(benchmark::kMicrosecond);

}  // namespace
