// Screen tour stops of the channel item details: a show, a film with its cinema's show times,
// the cinemas of a film with a day open (and failing and empty), a deal's branches and an
// exhibition.
#include "channels/screens/exhibition_detail_controller.h"
#include "channels/screens/film_detail_controller.h"
#include "channels/screens/films/cinema_list_controller.h"
#include "channels/screens/merchants/merchant_list_controller.h"
#include "channels/screens/show_detail_controller.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "tests/support/channel_answers.h"
#include "tests/support/place_answer_builder.h"
#include "tools/screen_tour/list_failures.h"
#include "tools/screen_tour/tour.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// Registers screen tour stops for channel detail screens and for the cinema and branch lists, each
// driven against the tour's protocol server. scriptByKind scripts the traffic path with a 404
// answer and a keying function that joins each request's at and dty parameters. The stops then
// script that path followed by '#' and a key for the answers they need. poster renders one-colour
// PNGs that the server serves as pictures, and cinema builds numbered cinema entries. Every stop
// pushes its controller, waits for loading and pictures to finish, advances the UI one step and
// shoots.
std::vector<uint8_t> poster(float red, float green, float blue) {
    kit::ImageContext bitmap({210, 300}, 1, true);
    bitmap.context().setFillColor(kit::Color{red, green, blue, 1});
    // The fill covers the whole 210 by 300 bitmap, so each poster is one flat colour.
    bitmap.context().fillRect(kit::Rect(0, 0, 210, 300));
    return bitmap.image()->pngData();
}

void scriptByKind(Tour& tour) {
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    tour.server.script(path, Answer::status(404));
    // value_or("") makes a missing parameter add nothing, so a request without dty is keyed by at
    // alone.
    tour.server.scriptBy(path, [](const ProtocolServer::Received& r) {
        return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
    });
}

// Everything is derived from n, and names cycle through six through n % 6. For n = 2 this gives
// uid news2, 南湖电影城（白云店）, 天河路222号5楼 (200 + 22, floor 3 + 2), first phone 020-00001002 and distance
// 3.2km.
XValue cinema(int n, int todayShowings) {
    const char* names[] = {"晴空影城（天河店）", "星桥影院（时尚店）", "南湖电影城（白云店）", "银幕里国际影城",
                           "云端影城（正街店）", "花港电影城（花城店）"};
    return testing_support::cinemaMap({"news" + std::to_string(n), names[n % 6],
                                       "天河路" + std::to_string(200 + n * 11) + "号" + std::to_string(3 + n % 4) + "楼",
                                       "020-0000" + std::to_string(1000 + n) + "|020-00000200",
                                       std::to_string(1 + n) + "." + std::to_string(n % 10) + "km", todayShowings});
}

bool showDetail(Tour& tour) {
    scriptByKind(tour);
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    // The poster is served at a picture path, and the detail answer below carries that path's full
    // URL from tour.server.url.
    tour.server.script("/pic/show.png", Answer::raw(poster(0.55f, 0.2f, 0.35f)));
    tour.server.script(
        path + "#d13",
        Answer::map(XValue::map(
            {{0, XValue::integer(200)},
             {2, XValue::map({{5, XValue::text("经典话剧《雷雨》，以两个家庭、八个人物、三十年的恩怨为主线，在一个雷雨之夜集中爆发。")},
                              {10, XValue::text("2026年12月20日至12月31日 每晚19:30")},
                              {11, XValue::text("80元、180元、280元、480元")},
                              {12, XValue::text("020-08351234|020-08355678")},
                              {16, XValue::text("越秀区东风中路")},
                              {18, XValue::integer(7)},
                              {20, XValue::map({{1, XValue::text(tour.server.url("/pic/show.png"))}})}})}})));
    // Only the list-level fields are set on the Show here. The detail screen gets the rest from
    // the scripted answer.
    auto show = std::make_shared<Show>();
    show->uid = "show1";
    show->name = "话剧《雷雨》";
    show->placeName = "珠岸大剧院";
    show->distance = "2.3km";
    auto detail = std::make_shared<ShowDetailController>(show);
    tour.navigation->pushViewController(detail, false);
    // The wait ends once the loading view is hidden, no picture request is running and
    // imageUrlArray is empty, so the shot waits for the poster.
    tour.waitFor([&] { return detail->loadingViewHidden() && !detail->imgRequestIsLoading() && detail->imageUrlArray().empty(); });
    // One more UI step after the wait lets the screen lay out what it has just received.
    tour.ui.advance(1);
    return tour.shoot("1030_channel_detail_show.png");
}

bool filmDetail(Tour& tour) {
    scriptByKind(tour);
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    tour.server.script("/pic/film.png", Answer::raw(poster(0.15f, 0.3f, 0.6f)));
    tour.server.script(
        path + "#d4",
        Answer::map(XValue::map(
            {{0, XValue::integer(200)},
             {2, XValue::map({{5, XValue::text("一支探险队穿越虫洞，寻找人类新的家园。")},
                              {8, XValue::text("英语")},
                              {10, XValue::text("美国")},
                              {11, XValue::text("林远舟")},
                              {12, XValue::text("周晴 陈默 唐一鸣")},
                              {20, XValue::map({{1, XValue::text(tour.server.url("/pic/film.png"))}})}})}})));
    // cinema(0, 9) answers with uid news0, the same uuid set on filmNews below, and 9 showings.
    tour.server.script(path + "#d3", Answer::map(XValue::map({{0, XValue::integer(200)}, {2, cinema(0, 9)}})));
    auto film = std::make_shared<Film>();
    film->uuid = "film1";
    film->name = "星海远航";
    film->type = "科幻/冒险";
    film->duration = "169分钟";
    film->premiere = "2026-11-12";
    film->hot = 9;
    film->numCinema = 12;
    film->filmNews->uuid = "news0";
    film->filmNews->poiName = "飞扬影城（榕汇城店）";
    auto detail =
        std::make_shared<FilmDetailController>(film, "", "全城", 0, kit::Point{113.32f, 23.13f}, std::nullopt, nullptr);
    tour.navigation->pushViewController(detail, false);
    tour.waitFor([&] { return detail->loadingViewHidden() && !detail->imgRequestIsLoading() && detail->imageUrlArray().empty(); });
    tour.ui.advance(1);
    return tour.shoot("1031_channel_detail_film.png");
}

bool cinemaList(Tour& tour) {
    scriptByKind(tour);
    testing_support::ChannelPage page;
    // Six cinemas are sent with 3 to 8 showings each (3 + n), while the page total is 12, twice
    // the entries sent.
    for (int n = 0; n < 6; ++n) page.items.push_back(cinema(n, 3 + n));
    page.total = 12;
    tour.server.script(std::string(ServerUrlList::kNewPoiTrafficPath) + "#s3",
                       Answer::map(testing_support::channelPage(page)));
    auto list = std::make_shared<CinemaListController>("film1", "", "全城12家影院", kit::Point{113.32f, 23.13f}, nullptr);
    tour.navigation->pushViewController(list, false);
    // Polls until the controller has built its list view and finished loading.
    tour.waitFor([&] { return list->listView() && !list->loading(); });
    // The cast yields null if the list view is another type, and the stop then fails without a
    // shot.
    auto view = std::dynamic_pointer_cast<CinemaListView>(list->listView());
    if (!view) return false;
    auto block = view->cinemaBlockAt(0);
    // Presses the first day button of the first cinema's show-times view. If there is no first
    // block, the shot is taken without a day open.
    if (block) block->showTimesView()->dayBtnClicked(*block->showTimesView()->btnArray()[0]);
    tour.ui.advance(1);
    return tour.shoot("1032_channel_detail_cinemas.png");
}

bool merchantList(Tour& tour) {
    scriptByKind(tour);
    testing_support::ChannelPage page;
    // Names alternate between 岗顶 for even n and 体育西 for odd n. For n = 4 the entry has phone
    // 020-38661004, address 天河路220号 and distance 1980m.
    for (int n = 0; n < 5; ++n)
        page.items.push_back(XValue::map({{80, XValue::text("shop" + std::to_string(n))},
                                          {88, XValue::text("牛排屋（" + std::string(n % 2 ? "体育西" : "岗顶") + "店）")},
                                          {89, XValue::text("020-3866" + std::to_string(1000 + n))},
                                          {91, XValue::text("天河路" + std::to_string(100 + 30 * n) + "号")},
                                          {92, XValue::text(std::to_string(300 + 420 * n) + "m")}}));
    // The total equals the five entries sent.
    page.total = 5;
    tour.server.script(std::string(ServerUrlList::kNewPoiTrafficPath) + "#s16",
                       Answer::map(testing_support::channelPage(page)));
    auto list = std::make_shared<MerchantListController>("gp1", "", "全城5家分店", kit::Point{113.32f, 23.13f}, nullptr);
    tour.navigation->pushViewController(list, false);
    tour.waitFor([&] { return list->listView() && !list->loading(); });
    tour.ui.advance(1);
    return tour.shoot("1033_channel_detail_branches.png");
}

bool exhibitionDetail(Tour& tour) {
    scriptByKind(tour);
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    tour.server.script("/pic/exhibition.png", Answer::raw(poster(0.3f, 0.45f, 0.35f)));
    tour.server.script(
        path + "#d14",
        Answer::map(XValue::map(
            {{0, XValue::integer(200)},
             {2, XValue::map({{5, XValue::text("展出岭南画派三代名家的山水、花鸟作品一百二十余件，多件为首次公开展出。")},
                              {10, XValue::text("2026年12月1日至2027年1月10日 9:00-17:00（周一闭馆）")},
                              {11, XValue::text("免费（需预约）")},
                              {12, XValue::text("020-00001234")},
                              {16, XValue::text("越秀区云山路38号")},
                              {18, XValue::integer(4)},
                              {20, XValue::map({{1, XValue::text(tour.server.url("/pic/exhibition.png"))}})}})}})));
    // Only the list-level fields are set, and the detail answer scripted under '#d14' supplies the
    // rest.
    auto exhibition = std::make_shared<Exhibition>();
    exhibition->uid = "ex0";
    exhibition->name = "岭南画派名家作品展";
    exhibition->placeName = "云山美术馆";
    exhibition->distance = "1.8km";
    auto detail = std::make_shared<ExhibitionDetailController>(exhibition);
    tour.navigation->pushViewController(detail, false);
    // Same wait as the show detail: loading hidden, no picture request running and imageUrlArray
    // empty.
    tour.waitFor([&] { return detail->loadingViewHidden() && !detail->imgRequestIsLoading() && detail->imageUrlArray().empty(); });
    tour.ui.advance(1);
    return tour.shoot("1034_channel_detail_exhibition.png");
}

// The cinemas and a deal's branches share one list view: the cinemas stand for both.
bool cinemaListFailures(Tour& tour) {
    scriptByKind(tour);
    // An empty page with total 0 serves as the answer for the empty case.
    testing_support::ChannelPage none;
    none.total = 0;
    return shootListFailures(
        tour, "1035_channel_detail_cinemas",
        {failOrAnswer(tour, std::string(ServerUrlList::kNewPoiTrafficPath) + "#s3", Answer::map(testing_support::channelPage(none))),
         [&] {
             auto list = std::make_shared<CinemaListController>("film1", "", "全城影院", kit::Point{113.32f, 23.13f}, nullptr);
             tour.navigation->pushViewController(list, false);
             // Only the end of loading is awaited here, not a list view as in cinemaList.
             tour.waitFor([&] { return !list->loading(); });
             tour.ui.settle(1);
             return true;
         }});
}

TourStopRegistration cinemaListFailuresStop(1035, "the cinemas of a film failing and empty", cinemaListFailures);
TourStopRegistration exhibitionDetailStop(1034, "an exhibition's detail", exhibitionDetail);
TourStopRegistration showDetailStop(1030, "a show's detail", showDetail);
TourStopRegistration filmDetailStop(1031, "a film's detail", filmDetail);
TourStopRegistration cinemaListStop(1032, "the cinemas of a film", cinemaList);
TourStopRegistration merchantListStop(1033, "a deal's branches", merchantList);

}  // namespace
