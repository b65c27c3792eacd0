// The four bookmark files read at start-up at their limits, one bookmark appended beside a full
// rewrite of twenty, and the bookmark screen over a hundred recent places.
#include <benchmark/benchmark.h>

#include "kit/base/paths.h"
#include "personal/screens/bookmark_view.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/support/bookmark_records.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace testing_support;

// A record body of about 3 KB of Base64.
std::string body3k() { return std::string(3072, 'Q'); }

std::shared_ptr<Poi> place(int i) {
    auto poi = std::make_shared<Poi>();
    poi->name = "地点" + std::to_string(i);
    poi->uuid = "id" + std::to_string(i);
    poi->location = {116.3f + 0.001f * static_cast<float>(i), 39.9f};
    poi->setBase64Data(body3k());
    return poi;
}

std::shared_ptr<TrafficPlan> plan(int i) {
    auto p = std::make_shared<TrafficPlan>(2);
    p->startName = "起点";
    p->endName = "终点" + std::to_string(i);
    p->startLocation = {116.3f, 39.9f};
    p->endLocation = {116.3f + 0.01f * static_cast<float>(i), 39.95f};
    p->busLineInfo = std::to_string(i) + "路";
    p->base64Data = body3k();
    return p;
}

void fillFiles() {
    auto poi0 = PoiBookMark::initWithType(0, "poibookmark.xml");
    auto poi1 = PoiBookMark::initWithType(1, "recentbrowsepoi.xml");
    auto traffic2 = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
    auto traffic3 = TrafficBookmark::initWithType(3, "recentbrowsetraffic.xml");
    for (int i = 0; i < 100; ++i) {
        if (i < 20) poi0->addRecord(place(i));
        if (i < 20) traffic2->addRecord(plan(i));
        poi1->addRecord(place(i));
        traffic3->addRecord(plan(i));
    }
    poi1->writeAllRecordsToFile();
    traffic3->writeAllRecordsToFile();
}

void BM_StartUpLoadOfTheFourStores(benchmark::State& state) {
    TempDir docs;
    kit::Paths::setDocuments(docs.path());
    fillFiles();
    for (auto _ : state) {
        auto a = PoiBookMark::initWithType(0, "poibookmark.xml");
        auto b = PoiBookMark::initWithType(1, "recentbrowsepoi.xml");
        auto c = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
        auto d = TrafficBookmark::initWithType(3, "recentbrowsetraffic.xml");
        if (a->count() + b->count() + c->count() + d->count() != 240) state.SkipWithError("records lost");
    }
    kit::Paths::reset();
}
BENCHMARK(BM_StartUpLoadOfTheFourStores)->Unit(benchmark::kMillisecond);

// One append at the file's end, the list below its limit.
void BM_OneBookmarkAppended(benchmark::State& state) {
    TempDir docs;
    kit::Paths::setDocuments(docs.path());
    auto store = PoiBookMark::initWithType(0, "poibookmark.xml");
    for (int i = 0; i < 19; ++i) store->addRecord(place(i));
    auto extra = place(99);
    for (auto _ : state) {
        store->addRecord(extra);
        state.PauseTiming();
        store->recordArray().pop_back();
        store->writeAllRecordsToFile();
        state.ResumeTiming();
    }
    kit::Paths::reset();
}
BENCHMARK(BM_OneBookmarkAppended)->Unit(benchmark::kMicrosecond);

void BM_FullRewriteOfTwenty(benchmark::State& state) {
    TempDir docs;
    kit::Paths::setDocuments(docs.path());
    auto store = PoiBookMark::initWithType(0, "poibookmark.xml");
    for (int i = 0; i < 20; ++i) store->addRecord(place(i));
    for (auto _ : state) store->writeAllRecordsToFile();
    kit::Paths::reset();
}
BENCHMARK(BM_FullRewriteOfTwenty)->Unit(benchmark::kMicrosecond);

// The recent screen over 100 places with real bodies: cells only for the rows in view.
void BM_RecentScreenOverAHundredPlaces(benchmark::State& state) {
    MapScreenSetup setup;
    setup.withScreens = true;
    MapScreenWorld w(setup);
    w.showRoot();
    for (int i = 0; i < 100; ++i)
        w.context->poiRecentBrowser()->addRecord(storedPlace("地点" + std::to_string(i), "id" + std::to_string(i)));
    for (auto _ : state) {
        auto screen = RecentBrowserView::initWithType(1);
        w.nav->pushViewController(screen, false);
        w.driver.settle(1);
        if (screen->baseTableView->visibleCells().size() > 20) state.SkipWithError("cells for hidden rows");
        w.nav->popViewController(false);
        w.driver.settle(1);
    }
}
BENCHMARK(BM_RecentScreenOverAHundredPlaces)->Unit(benchmark::kMillisecond);

}  // namespace
