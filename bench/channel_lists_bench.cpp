// The channel lists' hot paths: page 25 of 20 deals parsed and appended to the 480 held, a scope
// picker built from 1,000 areas and merged into the grouped all-area list, and one deal row built
// and laid out with the warm text measurer.
#include <benchmark/benchmark.h>

#include "bench/support/phone_world.h"
#include "channels/records/channel_list_results.h"
#include "channels/screens/lists/channel_table_data_sources.h"
#include "channels/screens/lists/find_result_list_data_source.h"
#include "channels/screens/lists/find_result_list_view.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "protocol/decode_xobject.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/place_answer_builder.h"

namespace {

using testing_support::MapScreenWorld;

std::vector<uint8_t> dealPage(int first) {
    testing_support::ChannelPage page;
    for (int n = first; n < first + 20; ++n) page.items.push_back(testing_support::numberedDeal(n, "http://p/" + std::to_string(n)));
    page.total = 1000;
    return testing_support::channelPage(page).encode();
}

void BM_DealPageAppended(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    // held is decoded once, outside the loop, while page is decoded inside the timed part.
    const auto held = dealPage(0), page = dealPage(480);
    auto heldMap = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(held));
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh result gets 24 untimed copies of the held page, 24 × 20 = 480 deals, so the
        // timed parse appends page 25.
        GroupPurchaseResult result(1);
        for (int n = 0; n < 24; ++n) result.parseDataListResultWithXmap(heldMap.get(), held);
        state.ResumeTiming();
        // Decoding sits after ResumeTiming, so the figure covers both decoding and parsing.
        auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(page));
        result.parseDataListResultWithXmap(map.get(), page);
        benchmark::DoNotOptimize(result.dataListArray.size());
    }
}
BENCHMARK(BM_DealPageAppended)->Unit(benchmark::kMicrosecond);

void BM_ScopePickerOfAThousandAreas(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    FilterOptionValueInfo::Items items;
    std::vector<int64_t> indexes{0};
    // Appends an item with its parent's index, -1 for the top level, and records the item's
    // position in indexes.
    auto item = [&](std::string name, int parent) {
        auto i = std::make_shared<FilterOptionValueItem>();
        i->name = std::move(name);
        i->parent = parent;
        indexes.push_back(static_cast<int64_t>(items.size()));
        items.push_back(i);
    };
    item("全部区域", -1);
    for (int d = 0; d < 40; ++d) {
        // The district's index is taken before it is added, so its 24 areas point back to it. For
        // example, d = 0 puts the district at 1 and its areas at 2 to 25.
        const int district = static_cast<int>(items.size());
        item("区" + std::to_string(d), -1);
        for (int a = 0; a < 24; ++a) item("地区" + std::to_string(d * 24 + a), district);
    }
    // The data source and view are built once. Each iteration hands them a new result holding one
    // empty deal and rebuilds the view from it.
    auto dataSource = std::make_shared<GroupPurchaseListDataSource>([] {});
    auto view = FindResultListView::initWithFrame(kit::Rect(0, 0, 320, 523), dataSource, {}, 1, nullptr);
    for (auto _ : state) {
        auto result = std::make_shared<GroupPurchaseResult>(1);
        result->scopePicker = std::make_shared<PickerObject>(1, PickerObject::kScope, indexes, items, false);
        result->dataListArray.push_back(std::make_shared<GroupPurchase>());
        result->responseCode = 200;
        dataSource->setDataListResult(result);
        view->setViewWithDataSource();
    }
    // This reports 1 + 40 + 40 × 24 = 1001 items.
    state.counters["areas"] = static_cast<double>(items.size());
}
BENCHMARK(BM_ScopePickerOfAThousandAreas)->Unit(benchmark::kMicrosecond);

void BM_DealRowBuilt(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    // The Pango measurer makes the row's layout measure real text.
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    GroupPurchaseResult result(1);
    const auto bytes = dealPage(0);
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    result.parseDataListResultWithXmap(map.get(), bytes);
    GroupPurchaseTableDataSource table;
    size_t n = 0;
    for (auto _ : state) {
        // n++ % 20 cycles through the 20 parsed deals, so every row is built anew from each deal
        // in turn.
        auto row = table.getCellView(result.dataListArray[n++ % 20]);
        row->layoutIfNeeded();
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_DealRowBuilt)->Unit(benchmark::kMicrosecond);

}  // namespace
