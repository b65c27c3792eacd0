// The hotel search's hot paths: a list page of 20 hotels decoded, the package table of a hotel
// with 100 packages built and measured, its redraw after a date change, and one keystroke on the
// position screen's search bar over 200 history words and a 5,000-word city lexicon.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/phone_world.h"
#include "hotel/records/hotel_list_result.h"
#include "hotel/screens/hotel_tao_can_table_view.h"
#include "hotel/screens/scroll_search_bar_view.h"
#include "kit/base/paths.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "protocol/decode_xobject.h"
#include "search/stores/history_word_array.h"
#include "search/stores/suggest_word.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/suggest_builder.h"
#include "tests/support/xobject_writer.h"

namespace {

using testing_support::MapScreenWorld;
using testing_support::XValue;

// About 3 KB per hotel: its place fields and a long review-like address and description.
XValue hotel(int n) {
    // The filler repeats a 7-character phrase 80 times: 560 characters, which at 3 UTF-8 bytes
    // each is 1,680 bytes.
    std::string filler;
    for (int k = 0; k < 80; ++k) filler += "天河区体育西路";
    // The coordinates and texts vary with n, so no two hotels on the page are alike.
    return XValue::map({{0, XValue::integer(1)},
                        {1, XValue::text("hotel" + std::to_string(n))},
                        {5, XValue::text("酒店" + std::to_string(n))},
                        {3, XValue::integer(11332000 + n)},
                        {4, XValue::integer(2313500 + n)},
                        {9, XValue::text(filler)},
                        {23, XValue::text("¥298起")},
                        {83, XValue::text("http://pic/hotel" + std::to_string(n) + ".jpg")},
                        {87, XValue::integer(5)}});
}

void BM_HotelListPageDecoded(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    std::vector<XValue> hotels;
    for (int n = 0; n < 20; ++n) hotels.push_back(hotel(n));
    // The page carries status 200 under key 0 and, under key 3, a nested map holding 100 under key
    // 1 and the 20 hotels as a tagged array under key 2.
    const auto bytes = XValue::map({{0, XValue::integer(200)},
                                    {3, XValue::map({{1, XValue::integer(100)}, {2, XValue::array(0x21, hotels)}})}})
                           .encode();
    for (auto _ : state) {
        auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
        HotelListResult result(1);
        // The parser receives both the decoded map and the raw bytes it came from.
        result.parseDataListResultWithXmap(map.get(), bytes);
        benchmark::DoNotOptimize(result.dataListArray.size());
    }
    // The encoded page size is reported next to the time.
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_HotelListPageDecoded)->Unit(benchmark::kMicrosecond);

// Package n costs 298 + n; its orderable number cycles through 0..5, every third package needs a
// guarantee and odd ones have a subtitle. The sort is run before returning, and the redraw
// benchmark reads its output from sortedFangXingArray.
std::shared_ptr<HotelPoi> hotelWithPackages(int count) {
    auto h = std::make_shared<HotelPoi>();
    h->name = "酒店";
    HotelPoi::FangXingList list;
    for (int n = 0; n < count; ++n) {
        auto p = std::make_shared<FangXingTaoCan>();
        p->mingCheng = "高级大床房" + std::to_string(n);
        p->chuangXing = "大床";
        p->zaoCan = "含双早";
        p->daiKuan = "免费宽带";
        p->jiaGe = std::to_string(298 + n);
        p->canBeOrderNum = n % 6;
        p->needGuarantee = n % 3 == 0;
        if (n % 2) p->subTitle = "连住优惠";
        p->vendorName = "鹭行旅行网";
        list.push_back(p);
    }
    h->fangXingArray = list;
    h->sortFangXingArray();
    return h;
}

// The table requires a delegate; these callbacks do nothing because nothing is tapped.
class Delegate : public HotelTaoCanTableViewDelegate {
public:
    void orderBtnClicked(int) override {}
    void reloadCellClicked() override {}
};

void BM_HotelPackageTableBuilt(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    // Text is measured with Pango, so row heights come from real font metrics.
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto delegate = std::make_shared<Delegate>();
    auto data = std::make_shared<HotelTaoCanTableDataSourceImp>(hotelWithPackages(100));
    // Warm the measurer's fonts once.
    HotelTaoCanTableView::initWithDelegate(delegate, data);
    for (auto _ : state) {
        // Each round builds a new table over the same data and lays it out; the total height is
        // kept alive.
        auto table = HotelTaoCanTableView::initWithDelegate(delegate, data);
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(table->totalHeight());
    }
}
BENCHMARK(BM_HotelPackageTableBuilt)->Unit(benchmark::kMillisecond);

void BM_HotelPackageTableRedrawAfterDateChange(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto delegate = std::make_shared<Delegate>();
    auto hotel = hotelWithPackages(100);
    auto data = std::make_shared<HotelTaoCanTableDataSourceImp>(hotel);
    auto table = HotelTaoCanTableView::initWithDelegate(delegate, data);
    // The sorted list is copied once and restored before every refresh, so each round redraws the
    // same 100 packages.
    const auto packages = hotel->sortedFangXingArray;
    for (auto _ : state) {
        hotel->sortedFangXingArray = packages;
        table->refreshHoteDetailTable();
        table->tableView()->layoutIfNeeded();
    }
}
BENCHMARK(BM_HotelPackageTableRedrawAfterDateChange)->Unit(benchmark::kMillisecond);

void BM_PositionSearchBarKeystroke(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    w.showRoot();
    const int city = w.context->mapEngine()->getCurrentCityId();
    std::vector<testing_support::SuggestWord> words;
    for (int n = 0; n < 5000; ++n) {
        // Odd n start with 天 and even n with 体, so half of the 5,000 words share the typed first
        // character; n = 3 gives "天河3号".
        const std::string text = std::string(n % 2 ? "天" : "体") + "河" + std::to_string(n) + "号";
        // The words are stored in GB18030, and n % 60000 equals n here because n stays below
        // 5,000.
        words.push_back({testing_support::gb18030(text), 0, static_cast<uint16_t>(n % 60000), static_cast<uint16_t>(n % 60000), 0});
    }
    // The lexicon goes under documents/mapdata/ in the folder named for the city's province, and
    // the folder is created before the lists are written into it.
    auto folder = kit::Paths::documents() / "mapdata" / *w.context->mapEngine()->getProvincePinYinNameByCityId(city);
    std::filesystem::create_directories(folder);
    testing_support::writeSuggestLists(folder.string(), city, testing_support::buildSuggestLists(1, words));
    w.context->suggestWord()->finishRequestWithCityId(std::to_string(city));
    auto& history = *w.context->historyWord();
    // All 200 history words are type 1 and begin with 天, so each one can match the typed text.
    for (int n = 0; n < 200; ++n) history.addHistoryWordWithType(1, "天河历史" + std::to_string(n));
    auto left = std::make_shared<kit::View>();
    auto bar = ScrollSearchBarView::initWithCityId(city, left, {}, 1, 0);
    // The bar's text is set to 天 once, so every timed call handles the same keystroke and then
    // lays out the result table.
    bar->searchPoiBar()->setText("天");
    for (auto _ : state) {
        bar->searchBarTextDidChange(*bar->searchPoiBar(), "天");
        bar->searchTableView()->layoutIfNeeded();
    }
    // The row count from the last round is reported next to the time.
    state.counters["rows"] = static_cast<double>(bar->listCount());
}
BENCHMARK(BM_PositionSearchBarKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
