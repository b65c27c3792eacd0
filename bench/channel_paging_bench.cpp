// The paged channel lists and the partner registry: a 500-row show list scrolled end to end,
// the next-picture choice over 500 rows, and the registry saved with 50 partners and logos.
#include <benchmark/benchmark.h>

#include "bench/support/phone_world.h"
#include "channels/records/channel_list_results.h"
#include "channels/requests/channel_list_requests.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/lists/channel_table_data_sources.h"
#include "channels/screens/lists/find_result_list_data_source.h"
#include "channels/screens/lists/find_result_list_view.h"
#include "channels/screens/show_list_controller.h"
#include "context/kovra_map_init.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/images/picture.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Builds 500 rows and sets the server total to 500, so the list holds every row. hot cycles 0 to
// 4, and each picture points at a loopback address on port 9.
std::shared_ptr<ShowResult> fiveHundredShows() {
    auto result = std::make_shared<ShowResult>(1);
    result->responseCode = 200;
    result->totalNumberOnServer = 500;
    for (int n = 0; n < 500; ++n) {
        auto show = std::make_shared<Show>();
        show->name = "演出" + std::to_string(n);
        show->timeDesc = "12月20日 19:30";
        show->address = "天河路" + std::to_string(n) + "号";
        show->distance = "1.2km";
        show->hot = n % 5;
        show->listPicture->setUrl("http://127.0.0.1:9/pic/" + std::to_string(n) + ".png");
        result->dataListArray.push_back(show);
    }
    return result;
}

// Each iteration scrolls one row further and lays the table out; only rows on screen get cells.
void BM_ShowListScrolledEndToEnd(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto dataSource = std::make_shared<ShowListDataSource>([] {});
    auto view = FindResultListView::initWithFrame(kit::Rect(0, 0, 320, 523), dataSource, {}, 1, nullptr);
    dataSource->setDataListResult(fiveHundredShows());
    view->setViewWithDataSource();
    auto table = view->baseTableView();
    // end is the largest offset the table can scroll to, its content height minus its frame
    // height.
    const float end = table->contentSize().height - table->frame().size.height;
    float y = 0;
    size_t most = 0;
    for (auto _ : state) {
        // Each step moves 86 down; past end the offset wraps to 0, so the loop keeps covering the
        // whole list.
        y += 86;
        if (y > end) y = 0;
        table->setContentOffset({0, y}, false);
        table->layoutIfNeeded();
        // most keeps the peak number of cells on screen across all iterations.
        most = std::max(most, table->visibleCells().size());
    }
    state.counters["cells_at_most"] = static_cast<double>(most);
}
BENCHMARK(BM_ShowListScrolledEndToEnd)->Unit(benchmark::kMicrosecond);

// The worst case: every row on screen and every earlier row done, the last one waiting.
void BM_NextPictureChoiceOver500Rows(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    w.showRoot();
    auto request = std::make_shared<ShowRequest>();
    auto shows = fiveHundredShows();
    request->setResult(shows);
    auto list = std::make_shared<ShowListController>(request, nullptr);
    w.navigation()->pushViewController(list, false);
    // Every row's picture except row 499 is marked Cached, so the choice should walk to the last
    // row.
    for (const auto& [index, picture] : list->cellRowToPictureDic())
        picture->setDataStatus(index == 499 ? Picture::NotRequested : Picture::Cached);
    std::optional<int> next;
    for (auto _ : state) {
        next = list->getCurrentNeedRequestCellIndex();
        benchmark::DoNotOptimize(next);
    }
    // The counter reports the chosen row, or -1 when none was chosen.
    state.counters["choice"] = next.value_or(-1);
}
BENCHMARK(BM_NextPictureChoiceOver500Rows)->Unit(benchmark::kMicrosecond);

// Fills the registry with 50 partners, ids 2000 to 2049, keyed by the id as text. The names carry
// quote, ampersand and angle-bracket characters, which the saved record has to hold.
void BM_RegistrySavedWith50PartnersAndLogos(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup());
    auto& registry = *w.context->groupPurchaseCorpList();
    // One 60×30 blank image's PNG bytes are shared as the logo of all 50 partners.
    const auto logo = kit::Image::blank({60, 30})->pngData();
    for (int n = 0; n < 50; ++n) {
        auto corp = std::make_shared<GroupPurchaseCorp>();
        corp->corpId = 2000 + n;
        corp->name = "伙伴'" + std::to_string(n) + "&<>";
        corp->tel = "020-0800-" + std::to_string(n);
        corp->refundDes = "七天内未消费可申请退款";
        corp->logo = logo;
        registry.groupPurchaseCorpDic[std::to_string(corp->corpId)] = corp;
    }
    // Only writeRecord is timed, and the same unchanged registry is written again on each
    // iteration.
    for (auto _ : state) benchmark::DoNotOptimize(registry.writeRecord());
}
BENCHMARK(BM_RegistrySavedWith50PartnersAndLogos)->Unit(benchmark::kMillisecond);

}  // namespace
