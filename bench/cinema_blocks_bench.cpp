// The cinemas of a film and the film detail: a day opened and closed in one block of a list of
// 200 cinemas with three days of showings (the block, its cell and the rows below follow), the
// list scrolled end to end, and the film detail's resize chain after a day switch.
#include <benchmark/benchmark.h>

#include "bench/support/phone_world.h"
#include "channels/records/data_list_result.h"
#include "channels/screens/film_detail_controller.h"
#include "channels/screens/films/cinema_list_controller.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/scroll_view.h"
#include "tests/support/map_screen_world.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/table_cell_view_data_source.h"

namespace {

using testing_support::MapScreenWorld;

std::shared_ptr<FilmNews> cinema(int n) {
    auto news = std::make_shared<FilmNews>();
    news->uuid = "news" + std::to_string(n);
    news->poiName = "影院" + std::to_string(n);
    news->poiAddr = "天河路" + std::to_string(n) + "号";
    news->poiTel = "020-1000|020-2000";
    news->distance = "1.2km";
    news->filmSessionArray.resize(3);
    for (int day = 0; day < 3; ++day)
        for (int s = 0; s < 8 + day; ++s) {
            auto session = std::make_shared<FilmSession>();
            session->startTime = std::to_string(10 + s) + ":30";
            session->version = s % 3 ? "" : "3D";
            session->flag = 1 << day;
            news->filmSessionArray[static_cast<size_t>(day)].push_back(session);
        }
    return news;
}

std::shared_ptr<CinemaListView> twoHundredCinemas(std::shared_ptr<CinemaListDataSourceImp>& data) {
    data = std::make_shared<CinemaListDataSourceImp>("全城200家影院");
    auto result = std::make_shared<DataListResult>(1);
    result->responseCode = 200;
    result->totalNumberOnServer = 200;
    for (int n = 0; n < 200; ++n) result->dataListArray.push_back(cinema(n));
    data->setDataSourceWithResult(result);
    auto view = CinemaListView::initWithFrame(kit::Rect(0, 0, 320, 523), data, {});
    view->refreshList();
    return view;
}

// One iteration opens a day in block 100 and closes it again: two resizes with their relayouts.
void BM_CinemaBlockDayOpenedAndClosed(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup(false));
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    std::shared_ptr<CinemaListDataSourceImp> data;
    auto view = twoHundredCinemas(data);
    auto times = view->cinemaBlockAt(100)->showTimesView();
    for (auto _ : state) {
        times->dayBtnClicked(*times->btnArray()[1]);
        times->dayBtnClicked(*times->btnArray()[1]);
    }
    state.counters["resizes"] = benchmark::Counter(2 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CinemaBlockDayOpenedAndClosed)->Unit(benchmark::kMillisecond);

// Each iteration scrolls one block further; only rows on screen get cells.
void BM_CinemaListScrolledEndToEnd(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup(false));
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    std::shared_ptr<CinemaListDataSourceImp> data;
    auto view = twoHundredCinemas(data);
    auto table = view->tableView();
    const float end = table->contentSize().height - table->frame().size.height;
    float y = 0;
    size_t most = 0;
    for (auto _ : state) {
        y += 190;
        if (y > end) y = 0;
        table->setContentOffset({0, y}, false);
        table->layoutIfNeeded();
        most = std::max(most, table->visibleCells().size());
    }
    state.counters["cells_at_most"] = static_cast<double>(most);
    state.counters["blocks_built"] = static_cast<double>(view->tableDataSource()->cellCount());
}
BENCHMARK(BM_CinemaListScrolledEndToEnd)->Unit(benchmark::kMicrosecond);

// The film detail: a day switch in its cinema block moves the introduction and the content.
void BM_FilmDetailResizeChain(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup(false));
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto film = std::make_shared<Film>();
    film->name = "星际穿越";
    film->numCinema = 12;
    film->introduction = "一支探险队穿越虫洞。";
    film->filmNews = cinema(0);
    auto data = std::make_shared<FilmDetailDataSource>("全城", 0);
    data->setResult(film);
    auto view = std::make_shared<FilmDetailView>(kit::Rect(0, 0, 320, 523), data, std::weak_ptr<MerchantInfoViewDelegate>());
    view->setViewWithDataSource();
    auto times = view->cinemaInfoView()->showTimesView();
    int day = 0;
    for (auto _ : state) {
        day = (day + 1) % 3;
        times->dayBtnClicked(*times->btnArray()[static_cast<size_t>(day)]);
    }
    state.counters["content"] = view->scrollView()->contentSize().height;
}
BENCHMARK(BM_FilmDetailResizeChain)->Unit(benchmark::kMicrosecond);

}  // namespace
