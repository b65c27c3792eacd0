// Reviews on their hot paths: a page added to a list of 990 (parse, repeats dropped, own-first
// sort), a like written into a store of 10,000 confirmed ids (the whole file rewritten), the
// heights of 200 review blocks with a warm measurer, a page merged into an all-reviews tab of
// 500 with its visible rows measured, and the place chooser's repeats dropped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <unordered_set>
#include <string>
#include <vector>

#include "account/records/ruza_radu.h"
#include "account/records/zan_favor_manager.h"
#include "account/screens/all_ruza_radu_data_source.h"
#include "account/screens/i_want_ruza_radu_view.h"
#include "account/screens/ruza_radu_view.h"
#include "context/soft_setting_config.h"
#include "kit/base/plist.h"
#include "protocol/decode_xobject.h"
#include "search/records/poi.h"
#include "tests/app/light_context.h"
#include "tests/support/review_server.h"
#include "tests/support/ui_driver.h"

namespace {

using testing_support::ReviewServer;
using testing_support::XValue;

std::string date(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "2014-%02d-%02d %02d:%02d:00", 1 + n / 1000 % 12, 1 + n / 40 % 28, n / 60 % 24,
                  n % 60);
    return text;
}

std::vector<uint8_t> pageBytes(int first, int count) {
    std::vector<XValue> maps;
    for (int n = first; n < first + count; ++n) {
        ReviewServer::Review r;
        r.uid = "R" + std::to_string(n);
        r.content = "这家店的菜很好吃，服务也不错，环境安静，适合朋友聚会。";
        r.author = "用户" + std::to_string(n);
        r.date = date(n);
        r.userId = n % 97 == 0 ? 42 : 1000 + n;
        maps.push_back(ReviewServer::reviewMap(r));
    }
    return XValue::map({{0, XValue::integer(200)},
                        {2, XValue::map({{1, XValue::integer(first + count)}, {2, XValue::array(0x21, std::move(maps))}})}})
        .encodeBody();
}

void BM_ReviewPageAddedTo990(benchmark::State& state) {
    testing_support::LightContext env;
    env.make();
    env.context->softSettingConfig()->setValue("device-1", "uuid");
    auto first = DecodeXobject::getXmapWithData(pageBytes(0, 990));
    // The next page repeats the last ten of the list and brings ten more.
    auto next = DecodeXobject::getXmapWithData(pageBytes(980, 20));
    for (auto _ : state) {
        state.PauseTiming();
        RuzaRaduResult result;
        result.parseRuzaRaduResultWithXmap(first.get());
        result.direction = "before";
        state.ResumeTiming();
        result.parseRuzaRaduResultWithXmap(next.get());
        benchmark::DoNotOptimize(result.ruzaRaduArray.size());
    }
}
BENCHMARK(BM_ReviewPageAddedTo990)->Unit(benchmark::kMillisecond);

// A store whose confirmed file holds 10,000 ids.
void writeConfirmed(const testing_support::LightContext& env) {
    kit::PlistValue confirmed;
    for (int n = 0; n < 10000; ++n)
        confirmed.dictionary()->emplace_back("R" + std::to_string(n), kit::PlistValue(kit::Date{1.0e9 + n}));
    kit::writePropertyListXml(env.docs.path() / "zanSuccessDic", confirmed);
}

// A like entered: the pending file is rewritten whole.
void BM_LikeWrittenIntoAStoreOf10000(benchmark::State& state) {
    testing_support::LightContext env;
    env.make();
    writeConfirmed(env);
    ZanManager store;
    int n = 0;
    for (auto _ : state) store.addZanFavorWithId("new" + std::to_string(n++));
}
BENCHMARK(BM_LikeWrittenIntoAStoreOf10000)->Unit(benchmark::kMillisecond);

// A like confirmed: the pending file and the whole confirmed file of 10,000 ids are rewritten.
void BM_LikeConfirmedIntoAStoreOf10000(benchmark::State& state) {
    testing_support::LightContext env;
    env.make();
    writeConfirmed(env);
    ZanManager store;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.addZanFavorWithId("new" + std::to_string(n++));
        state.ResumeTiming();
        store.allZanFavorSuccess();
    }
}
BENCHMARK(BM_LikeConfirmedIntoAStoreOf10000)->Unit(benchmark::kMillisecond);

void BM_HeightsOf200ReviewBlocks(benchmark::State& state) {
    testing_support::UiDriver ui;
    testing_support::LightContext env;
    env.make();
    std::vector<std::string> texts;
    for (int n = 0; n < 200; ++n) {
        std::string text;
        for (int k = 0; k <= n % 7; ++k) text += "点心很精致，虾饺皮薄馅多，凤爪入味，环境是老广州的味道。";
        texts.push_back(text);
    }
    for (const auto& text : texts) RuzaRaduView::calculateHigh(text, true, 1, true, 320, true);  // warm
    for (auto _ : state) {
        float total = 0;
        for (const auto& text : texts) total += RuzaRaduView::calculateHigh(text, false, 0, true, 304);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_HeightsOf200ReviewBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The all-reviews list of 500: heights of every row with a warm measurer, as the table asks.
void BM_AllReviewsHeightsOf500Rows(benchmark::State& state) {
    testing_support::UiDriver ui;
    testing_support::LightContext env;
    env.make();
    std::vector<std::string> ids;
    std::map<std::string, std::shared_ptr<RuzaRadu>> dic;
    for (int n = 0; n < 500; ++n) {
        auto review = std::make_shared<RuzaRadu>();
        review->uid = "R" + std::to_string(n);
        for (int k = 0; k <= n % 5; ++k) review->content = review->content.value_or("") + "点心很精致，虾饺皮薄馅多。";
        ids.push_back(*review->uid);
        dic[*review->uid] = review;
    }
    AllRuzaRaduDataSource source(&ids, &dic, "", {});
    for (int row = 0; row < 500; ++row) source.getHeightForRowAtIndexPath({0, row});  // warm
    for (auto _ : state) {
        float total = 0;
        for (int row = 0; row < 500; ++row) total += source.getHeightForRowAtIndexPath({0, row});
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AllReviewsHeightsOf500Rows)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// An all-reviews tab holding 490 reviews takes a page of ten: the page is parsed into the
// result (repeats dropped, own review first), the new ids enter the tab's list and table, and
// the rows of the first screen get their heights.
void BM_AllReviewsPageMergedSortedAndVisibleRowsMeasured(benchmark::State& state) {
    testing_support::UiDriver ui;
    testing_support::LightContext env;
    env.make();
    env.context->softSettingConfig()->setValue("device-1", "uuid");
    auto first = DecodeXobject::getXmapWithData(pageBytes(0, 490));
    auto next = DecodeXobject::getXmapWithData(pageBytes(490, 10));
    for (auto _ : state) {
        state.PauseTiming();
        RuzaRaduResult result;
        result.parseRuzaRaduResultWithXmap(first.get());
        result.direction = "before";
        std::vector<std::string> ids;
        std::map<std::string, std::shared_ptr<RuzaRadu>> dic;
        for (const auto& review : result.ruzaRaduArray) {
            ids.push_back(*review->uid);
            dic[*review->uid] = review;
        }
        AllRuzaRaduDataSource source(&ids, &dic, "", {});
        state.ResumeTiming();
        result.parseRuzaRaduResultWithXmap(next.get());
        for (size_t i = ids.size(); i < result.ruzaRaduArray.size(); ++i) {
            const auto& review = result.ruzaRaduArray[i];
            ids.push_back(*review->uid);
            dic[*review->uid] = review;
        }
        source.setTableMode();
        float shown = 0;
        for (int row = 0; shown < 480 && row < static_cast<int>(ids.size()); ++row)
            shown += source.getHeightForRowAtIndexPath({0, row});
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_AllReviewsPageMergedSortedAndVisibleRowsMeasured)->Unit(benchmark::kMillisecond);

// The place chooser takes a server answer of 500 places into a list that holds 200 local
// places, leaving out the server places it already lists.
void BM_ChooserDropsRepeatsOf200LocalAmong500ServerPlaces(benchmark::State& state) {
    std::unordered_set<std::string> local;
    std::vector<std::shared_ptr<Poi>> localPlaces;
    for (int n = 0; n < 200; ++n) {
        auto poi = std::make_shared<Poi>();
        poi->uuid = "P" + std::to_string(n * 3);
        local.insert(*poi->uuid);
        localPlaces.push_back(poi);
    }
    std::vector<std::shared_ptr<DataListItem>> received;
    for (int n = 0; n < 500; ++n) {
        auto poi = std::make_shared<Poi>();
        poi->uuid = "P" + std::to_string(n);
        received.push_back(poi);
    }
    for (auto _ : state) {
        std::vector<std::shared_ptr<Poi>> list = localPlaces;
        const size_t taken = IWantRuzaRaduView::appendServerPlaces(received, 0, local, 200, list);
        benchmark::DoNotOptimize(taken);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_ChooserDropsRepeatsOf200LocalAmong500ServerPlaces)->Unit(benchmark::kMicrosecond);

}  // namespace
