// The More screen built with its banner and strip (target under 15 ms), a banner rebuild over ten
// notices (under 5 ms), emptying a tile folder of 2,000 files (under 300 ms, main thread), and
// the recommended-applications list over fifty applications, which builds its visible rows only.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "kit/base/paths.h"
#include "kit/gfx/graphics_context.h"
#include "kit/ui/containers/table_view.h"
#include "personal/screens/app_recommend_view.h"
#include "personal/screens/more_view.h"
#include "protocol/images/img_cache.h"
#include "protocol/log_in_server.h"
#include "protocol/notice_result.h"
#include "render/tiles/geo_tile_cache.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace testing_support;

// Shared by every screen benchmark here: a 320 x 568 screen with screens built, and both setup
// flags set to NO.
MapScreenSetup setup() {
    MapScreenSetup s;
    s.profile.screenSize = {320, 568};
    s.withScreens = true;
    s.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}};
    return s;
}

std::vector<std::shared_ptr<Notice>> notices(MapScreenWorld& w, int count) {
    // A 320 x 70 bitmap at scale 2, filled with one colour, is encoded to PNG once. That same data
    // serves every notice.
    kit::ImageContext bitmap({320, 70}, 2, true);
    bitmap.context().setFillColor(kit::Color::rgb(0xF57C00));
    bitmap.context().fillRect({0, 0, 320, 70});
    const auto png = bitmap.image()->pngData();
    std::vector<std::shared_ptr<Notice>> out;
    for (int i = 0; i < count; ++i) {
        auto n = std::make_shared<Notice>();
        n->noticeId = i;
        n->title = "公告" + std::to_string(i);
        n->description = "说明";
        n->imageUrl = "http://pics.test/n" + std::to_string(i) + ".png";
        // Stores the PNG in the image cache under each notice's own URL, so a lookup by that URL
        // finds its image.
        w.context->imgCache()->writeToFileWithName(n->imageUrl, png);
        out.push_back(n);
    }
    return out;
}

// Items share one description and differ only in their numbered name and URL.
std::vector<std::shared_ptr<PromotionItem>> apps(int count) {
    std::vector<std::shared_ptr<PromotionItem>> out;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<PromotionItem>();
        item->softwareName = "应用" + std::to_string(i);
        item->softwareInfomation = "一个好用的应用，随时随地为你服务。";
        item->softwareUrl = "http://apps.test/" + std::to_string(i);
        out.push_back(item);
    }
    return out;
}

void BM_MoreScreenWithBannerAndStrip(benchmark::State& state) {
    MapScreenWorld w(setup());
    w.showRoot();
    // The two notices are made once, outside the timed loop.
    auto list = notices(w, 2);
    for (auto _ : state) {
        // Each pass builds a fresh screen, pushes it, rebuilds the banner, loads eight
        // applications and pops it again. Making the eight items with apps(8) counts toward the
        // time.
        auto more = std::make_shared<MoreView>();
        more->setHasNewVersion(true);
        more->setNoticeArray(list);
        w.navigation()->pushViewController(more, false);
        w.driver.advance(0.01);
        more->reloadScrollView();
        more->appRecommendList()->reloadItems(apps(8));
        w.navigation()->popViewController(false);
        w.driver.advance(0.01);
    }
}
BENCHMARK(BM_MoreScreenWithBannerAndStrip)->Unit(benchmark::kMillisecond);

void BM_BannerRebuildOverTenNotices(benchmark::State& state) {
    MapScreenWorld w(setup());
    w.showRoot();
    // Reuses the context's own screen instead of making one, and pushes it once before timing.
    auto more = w.context->moreView();
    w.navigation()->pushViewController(more, false);
    w.driver.advance(0.01);
    more->setHasNewVersion(true);
    more->setNoticeArray(notices(w, 10));
    // Only the banner rebuild is timed, over the ten notices set above.
    for (auto _ : state) more->reloadScrollView();
}
BENCHMARK(BM_BannerRebuildOverTenNotices)->Unit(benchmark::kMillisecond);

void BM_EmptyingTwoThousandTileFiles(benchmark::State& state) {
    TempDir caches;
    // The cache's scan finishes before any files are written, so it does not overlap the timed
    // clearing.
    GeoTileCache cache(caches.path(), nullptr);
    cache.waitUntilScanned();
    for (auto _ : state) {
        state.PauseTiming();
        // 2,000 files of 2,048 bytes each, about 4 MB, are written with timing paused. Only
        // clearCache is measured.
        for (int i = 0; i < 2000; ++i)
            kit::writeFileAtomically(cache.cacheDir() / ("tile_" + std::to_string(i)), std::string(2048, 'x'));
        state.ResumeTiming();
        // A false result from clearCache marks the run as failed rather than reporting a time.
        if (!cache.clearCache()) state.SkipWithError("not emptied");
    }
}
// Capped at five passes, since each pass first writes 2,000 files.
BENCHMARK(BM_EmptyingTwoThousandTileFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

// Counts how many rows the table asks for, and builds each one as the base class does.
class CountingList : public AppRecommendView {
public:
    using AppRecommendView::AppRecommendView;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override {
        // Counted before delegating, so a row counts even if building it fails.
        ++built;
        return AppRecommendView::cellForRow(table, path);
    }
    int built = 0;
};

void BM_ListOfFiftyApplications(benchmark::State& state) {
    MapScreenWorld w(setup());
    w.showRoot();
    int built = 0;
    for (auto _ : state) {
        // A new list each pass starts its count at zero.
        auto screen = std::make_shared<CountingList>(apps(50));
        w.navigation()->pushViewController(screen, false);
        w.driver.advance(0.01);
        screen->baseTableView->layoutIfNeeded();  // rows are built when the table is laid out
        // Keeps only the last pass's count for the counter below.
        built = screen->built;
        w.navigation()->popViewController(false);
        w.driver.advance(0.01);
    }
    state.counters["rowsBuilt"] = built;
    // Passes only when 1 to 49 rows were built. Zero means nothing was laid out. Fifty means every
    // row was built, not just the visible ones.
    if (built == 0 || built >= 50) state.SkipWithError("no rows, or every row, built");
}
BENCHMARK(BM_ListOfFiftyApplications)->Unit(benchmark::kMillisecond);

}  // namespace
