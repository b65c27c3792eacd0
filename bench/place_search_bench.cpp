// The place search screens' hot paths: one keystroke in the search input (2,000 history entries
// scanned, GB18030 conversion, the engine's lookup over a city lexicon, 18 rows reloaded), a
// 200-place result list scrolled end to end, one place row prepared, and the scope picker's
// areas gathered over 400 entries.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/phone_world.h"
#include "channels/records/picker_object.h"
#include "engine/map_engine.h"
#include "search/screens/results/hotel_cell_view.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/base/paths.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/text_field.h"
#include "protocol/decode_xobject.h"
#include "search/stores/history_word_array.h"
#include "search/records/poi_cell_view_data_source.h"
#include "search/requests/poi_list_request.h"
#include "search/screens/results/poi_search_result_view.h"
#include "search/screens/search_input_view_controller.h"
#include "search/stores/suggest_word.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/suggest_builder.h"

namespace {

using testing_support::MapScreenWorld;

// A city lexicon of 600 words, 200 of them under "美".
void storeLexicon(MapScreenWorld& w, int city) {
    // Heads repeat every three words, so n divisible by 3 gives "美". That makes 200 of the 600
    // words, for example n = 3 gives "美食3号店".
    const char* heads[] = {"美", "火", "公"};
    std::vector<testing_support::SuggestWord> words;
    for (int n = 0; n < 600; ++n) {
        const std::string text = std::string(heads[n % 3]) + "食" + std::to_string(n) + "号店";
        // The text is stored as GB18030. Both 16-bit fields carry the word's index n.
        words.push_back({testing_support::gb18030(text), 0, static_cast<uint16_t>(n), static_cast<uint16_t>(n), 0});
    }
    // Lexicon files go under documents/mapdata/ in the folder named by the city's province pinyin.
    auto folder = kit::Paths::documents() / "mapdata" / *w.context->mapEngine()->getProvincePinYinNameByCityId(city);
    std::filesystem::create_directories(folder);
    testing_support::writeSuggestLists(folder.string(), city, testing_support::buildSuggestLists(1, words));
}

void BM_SearchInputKeystroke(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    w.showRoot();
    // The lexicon is stored for the engine's current city, the one a keystroke searches.
    const int city = w.context->mapEngine()->getCurrentCityId();
    storeLexicon(w, city);
    // Marked up to date: a keystroke never waits on a download here.
    w.context->suggestWord()->finishRequestWithCityId(std::to_string(city));
    auto& history = *w.context->historyWord();
    // Three entries begin with "美" and 1,997 do not, which makes 2,000 entries to scan per
    // keystroke.
    for (int n = 0; n < 3; ++n) history.addHistoryWordWithType(0, "美景" + std::to_string(n));
    for (int n = 0; n < 1997; ++n) history.addHistoryWordWithType(0, "历史词" + std::to_string(n));
    auto input = std::make_shared<SearchInputViewController>(std::nullopt, nullptr);
    w.navigation()->pushViewController(input, false);
    w.driver.settle(1);
    // The text is set once. Each pass then fires the change handler again with that same "美".
    input->textField()->setText("美");
    for (auto _ : state) {
        input->textFieldDidChange(*input->textField());
        // Laying the table out builds the rows the reload asked for, so that cost is timed too.
        input->baseTableView->layoutIfNeeded();
    }
    state.counters["rows"] = input->baseTableView->numberOfRows(0);
}
BENCHMARK(BM_SearchInputKeystroke)->Unit(benchmark::kMicrosecond);

// Encodes a page of places, decodes it and parses it into a result. That result is attached to a
// request, so the list gets its data without a network answer.
std::shared_ptr<PoiListRequest> answeredRequest(int places) {
    using namespace testing_support;
    ListPage page;
    ResultGroup b;
    for (int n = 0; n < places; ++n) b.places.push_back(fullPlace(n));
    b.total = places;
    b.keyInfo = "美食";
    page.b = b;
    const auto bytes = listPage(page).encode();
    auto result = std::make_shared<PoiSearchResult>(1);
    result->parseDataListResultWithXmap(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes)).get(), bytes);
    auto request = std::make_shared<PoiListRequest>();
    request->setResult(result);
    return request;
}

void BM_PlaceListScrolledEndToEnd(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    // A real Pango measurer, so measuring text costs what it does with the actual fonts.
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    w.showRoot();
    auto list = PoiSearchResultView::initWithPoiSearchRequest(answeredRequest(200), nullptr);
    w.navigation()->pushViewController(list, false);
    w.driver.settle(1);
    auto& table = *list->tableView();
    // The largest scroll offset, equal to the content height minus the visible height.
    const float end = table.contentSize().height - table.frame().size.height;
    size_t most = 0;
    for (auto _ : state) {
        table.reloadData();
        // Steps 90 points at a time. For example, if end were 17,477, the offsets run from 0 to
        // 17,460 in 195 steps.
        for (float y = 0; y <= end; y += 90) {
            table.setContentOffset({0, y}, false);
            table.layoutIfNeeded();
            // Tracks the most cells visible at once, so the counter shows whether rows are built
            // only as they come into view.
            most = std::max(most, table.visibleCells().size());
        }
    }
    state.counters["rows"] = table.numberOfRows(0);
    state.counters["most_cells"] = static_cast<double>(most);
}
BENCHMARK(BM_PlaceListScrolledEndToEnd)->Unit(benchmark::kMillisecond);

void BM_PlaceRowPreparation(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    // The fonts' own metrics, warm after the first rows.
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto request = answeredRequest(20);
    auto result = request->poiSearchResult();
    size_t n = 0;
    for (auto _ : state) {
        // Cycles through the 20 places, so each place is prepared again every 20 passes.
        auto poi = result->poiAt(n++ % 20);
        // Both the data source and the cell are made in the timed call.
        benchmark::DoNotOptimize(HotelCellView::initWithDataSource(PoiCellViewDataSource::initWithPoi(poi, true), true));
    }
}
BENCHMARK(BM_PlaceRowPreparation)->Unit(benchmark::kMicrosecond);

// 20 districts of 20 areas each.
std::shared_ptr<PickerObject> districts() {
    // The picker takes 1 and kScope as given here.
    auto picker = std::make_shared<PickerObject>(1, PickerObject::kScope);
    auto entry = [](const std::string& name, int index) {
        auto pair = std::make_shared<FilterKeyValuePair>();
        pair->setName(name);
        pair->setIndex(index);
        return pair;
    };
    // The first main entry has an empty sub list, which keeps main entries and sub lists aligned
    // index for index.
    picker->mainPickerArray.push_back(entry("全部区域", 0));
    picker->subPickerArray.emplace_back();
    for (int d = 0; d < 20; ++d) {
        picker->mainPickerArray.push_back(entry("区" + std::to_string(d), d + 1));
        picker->subPickerArray.emplace_back();
        // Each district's list starts with an entry for all areas, then its 20 areas numbered from
        // 100. For d = 2 and a = 5, that is "地区45" with index 145.
        picker->subPickerArray.back().push_back(entry("全部", PickerObject::kAllIndex));
        for (int a = 0; a < 20; ++a)
            picker->subPickerArray.back().push_back(entry("地区" + std::to_string(d * 20 + a), 100 + d * 20 + a));
    }
    // Two components: districts, and the areas within the chosen one.
    picker->numberOfComponents = 2;
    return picker;
}

void BM_ScopeAreasGathered(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    // One place is enough to build the list. Only the scope call below is timed.
    auto list = PoiSearchResultView::initWithPoiSearchRequest(answeredRequest(1), nullptr);
    PoiSearchResult result(1);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh picker each pass, made untimed. Every timed call starts from the same 21 main
        // entries and 21 sub lists.
        result.scopePicker = districts();
        state.ResumeTiming();
        list->setScopePickerWithPoiSearchResult(result);
    }
    // The first sub list starts empty in every fresh picker. Any count here is what the last call
    // left in it.
    state.counters["gathered"] = static_cast<double>(result.scopePicker->subPickerArray.front().size());
}
BENCHMARK(BM_ScopeAreasGathered)->Unit(benchmark::kMicrosecond);

}  // namespace
