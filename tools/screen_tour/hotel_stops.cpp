// Screen tour stops of hotel booking: the home screen with its stay panel, the position screen
// and its search bar's history and suggestions, the hotel list with pictures and its filter
// pickers, the list failing and finding nothing, the hotel detail with its packages, its lower
// part and stay picker, the photo grid and album, and the introduction.
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "hotel/requests/hotel_list_request.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "hotel/screens/hotel_info_controller.h"
#include "ui/lists/cell_table_view.h"
#include "hotel/screens/hotel_list_controller.h"
#include "hotel/screens/hotel_main_view.h"
#include "hotel/screens/photo_album_view_controller.h"
#include "hotel/screens/photo_grid_view_controller.h"
#include "hotel/screens/select_position_controller.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/net/http_client.h"
#include "search/records/hotel_poi.h"
#include "tests/support/hotel_answers.h"
#include "tests/support/place_answer_builder.h"
#include "channels/screens/lists/find_result_list_view.h"
#include "hotel/screens/scroll_search_bar_view.h"
#include "search/stores/history_word_array.h"
#include "search/stores/suggest_word.h"
#include "tests/support/lexicon_answer.h"
#include "tools/screen_tour/list_failures.h"
#include "tools/screen_tour/tour.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// Hotel n takes kHotelNames[n % 6].
const char* const kHotelNames[] = {"广州云岭宾馆", "蕉园酒店", "天河栖云快捷酒店", "珠岸大厦", "东岸宾馆", "枫驿之星体育中心店"};

// A 112 by 112 PNG: a wall in the given colour with four white, 60%-opaque windows, each 12 wide
// and 60 high, at x = 16 + 22n. The last window spans x = 82 to 94.
std::vector<uint8_t> facade(float red, float green, float blue) {
    kit::ImageContext bitmap({112, 112}, 1, true);
    bitmap.context().setFillColor(kit::Color{red, green, blue, 1});
    bitmap.context().fillRect(kit::Rect(0, 0, 112, 112));
    bitmap.context().setFillColor(kit::Color{1, 1, 1, 0.6f});
    for (int n = 0; n < 4; ++n) bitmap.context().fillRect(kit::Rect(16 + 22 * n, 30, 12, 60));
    return bitmap.image()->pngData();
}

// One package of vendor 7. Its ids come from the room name; for example, "家庭房" gives "fx-家庭房" and
// "tc-家庭房". Only the first package gets a brief.
XValue package(const std::string& room, int left, const std::string& price, bool brief) {
    testing_support::PackageSpec spec;
    spec.roomId = "fx-" + room;
    spec.packageId = "tc-" + room;
    spec.name = room;
    spec.bed = "大床";
    spec.breakfast = "含双早";
    spec.broadband = "免费宽带";
    spec.price = price;
    spec.roomsLeft = left;
    spec.vendorId = 7;
    spec.vendorName = "鹭行旅行网";
    spec.vendorHotelId = "vh-1";
    if (brief) spec.brief = "连住两晚优惠";
    return testing_support::packageMap(spec);
}

// Hotel n's coordinates, address number, distance and price step with n. For example, n = 2 gives
// "800m" (300 + 250 × 2) and "¥348起" (268 + 40 × 2).
XValue hotel(Tour& tour, int n, bool full) {
    const std::string picture = "/pic/hotel" + std::to_string(n) + ".png";
    // The picture is scripted at the "_112_112" form of pictureUrl's path. The colour steps with
    // n; for example, n = 2 gives red 0.5 and blue 0.54.
    tour.server.script("/pic/hotel" + std::to_string(n) + "_112_112.png",
                       Answer::raw(facade(0.3f + 0.1f * n, 0.4f, 0.7f - 0.08f * n)));
    testing_support::HotelSpec spec;
    spec.uuid = "hotel" + std::to_string(n);
    spec.name = kHotelNames[n % 6];
    spec.longitude = 113.32 + n * 0.003;
    spec.latitude = 23.135 + n * 0.002;
    spec.address = "天河区体育西路" + std::to_string(100 + n) + "号";
    spec.distanceInfo = std::to_string(300 + 250 * n) + "m";
    spec.priceText = "¥" + std::to_string(268 + 40 * n) + "起";
    spec.pictureUrl = tour.server.url(picture);
    // A full hotel has no bookable room; the others have 5.
    spec.bookableRooms = full ? 0 : 5;
    return testing_support::hotelMap(spec);
}

// A 404 is scripted for the path itself. Requests are told apart by a key: the appendaction
// parameter when it is present, otherwise the at and dty parameters joined.
void scriptSearch(Tour& tour) {
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    tour.server.script(path, Answer::status(404));
    tour.server.scriptBy(path, [](const ProtocolServer::Received& r) {
        if (auto action = r.parameter("appendaction")) return *action;
        return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
    });
    // The filter data: the city's districts and areas, the country's stars and brands.
    using testing_support::FilterItems;
    // The "nosearch" answer is the filter data that openHome waits for.
    tour.server.script(
        path + "#nosearch",
        Answer::map(testing_support::hotelFilterAnswer(
            FilterItems{{"全部区域", -1}, {"天河区", -2}, {"体育中心", 1}, {"珠江新城", 1}, {"越秀区", -2},
                        {"北京路", 4}, {"东山口", 4}},
            FilterItems{{"不限", -1}, {"五星级", -1}, {"四星级", -1}, {"经济型", -1}, {"栖云", 3}, {"泊庭", 3}},
            FilterItems{{"默认排序", -1}, {"价格最低", -1}, {"价格最高", -1}, {"距离最近", -1}})));
    // The place detail's reviews answer empty.
    tour.server.script(path + "#s11", Answer::map(XValue::map({{0, XValue::integer(200)}})));
}

// Opens the booking home for 广州 over the scripted search, and waits until its filter request has
// stopped loading.
std::shared_ptr<HotelMainView> openHome(Tour& tour) {
    scriptSearch(tour);
    const int city = tour.context.mapEngine()->getCityIdFromCityName(std::string("广州"));
    auto home = std::make_shared<HotelMainView>(city);
    tour.navigation->pushViewController(home, false);
    tour.waitFor([&] { return !home->noSearchRequest()->isLoading(); });
    return home;
}

bool homeScreen(Tour& tour) {
    auto home = openHome(tour);
    bool ok = tour.shoot("1050_hotel_search_home.png");
    home->switchCheckTime();
    tour.ui.advance(1);
    ok = tour.shoot("1051_hotel_search_stay_panel.png") && ok;
    home->switchHotelPosition();
    return ok;
}

bool positionScreen(Tour& tour) {
    auto home = openHome(tour);
    home->switchHotelPosition();
    tour.ui.advance(1);
    return tour.shoot("1052_hotel_search_position.png");
}

bool hotelList(Tour& tour) {
    auto home = openHome(tour);
    std::vector<XValue> hotels;
    // Six hotels, of which hotel 2 is the only full one.
    for (int n = 0; n < 6; ++n) hotels.push_back(hotel(tour, n, n == 2));
    tour.server.script(ServerUrlList::kNewPoiTrafficPath + std::string("#s1"),
                       Answer::map(testing_support::hotelListAnswer(std::move(hotels), 36)));
    home->searchHotelWithOrder();
    // The wait ends on the list being the top screen, with results and no picture still pending,
    // so the shot has every facade.
    tour.waitFor([&] {
        auto* list = dynamic_cast<HotelListController*>(tour.navigation->topViewController().get());
        return list && list->listDataSource()->numResultObtained() > 0 && list->pendingPictureCount() == 0;
    });
    tour.ui.advance(1);
    bool ok = tour.shoot("1053_hotel_search_list.png");
    auto* list = dynamic_cast<HotelListController*>(tour.navigation->topViewController().get());
    auto view = list ? list->findResultListView() : nullptr;
    // Without the list or its result view there is nothing to open, so the stop fails.
    if (!view) return false;
    const std::pair<int, const char*> pickers[] = {{FindResultListView::kScopeTag, "1053_hotel_list_area_picker.png"},
                                                   {FindResultListView::kTypeTag, "1053_hotel_list_star_picker.png"},
                                                   {FindResultListView::kSortTag, "1053_hotel_list_sort_picker.png"}};
    // Each filter picker is opened by its button and hidden after its shot, so the next button is
    // not covered.
    for (const auto& [tag, name] : pickers) {
        tour.ui.tap(*view->filterButton(tag));
        tour.ui.advance(1);
        // The area picker with a district open.
        if (tag == FindResultListView::kScopeTag) {
            tour.ui.tapText("天河区");
            tour.ui.advance(1);
        }
        ok = tour.shoot(name) && ok;
        view->hideFilterViewButtonClicked();
        tour.ui.advance(1);
    }
    return ok;
}

// The hotel list failing and finding nothing, searched from the home screen.
bool hotelListFailures(Tour& tour) {
    auto home = openHome(tour);
    // A page with a total of 0 is the answer that finds nothing. The failing round scripts a 500
    // on the same "#s1" key instead.
    testing_support::ChannelPage none;
    none.total = 0;
    return shootListFailures(tour, "1060_hotel_list",
                             {failOrAnswer(tour, ServerUrlList::kNewPoiTrafficPath + std::string("#s1"),
                                           Answer::map(testing_support::channelPage(none))),
                              [&] {
                                  // Each round searches again from the same home screen.
                                  home->searchHotelWithOrder();
                                  tour.ui.settle(1);
                                  return true;
                              }});
}

// The position screen's search bar: the history of typed places, then suggestions for a word.
bool positionSearchBar(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    // The stop needs the shared context with its history and suggestion stores. Without them it
    // fails at once.
    if (!context || !context->historyWord() || !context->suggestWord()) return false;
    tour.server.script("/suggest_lexicon",
                       Answer::raw(testing_support::lexiconCake(
                           200, testing_support::lexiconPackage(1, {{"天河北路", 9}, {"天河公园", 8}, {"天河客运站", 6}}))));
    // The word lists come from the download host, here the tour's server.
    context->serverUrlList()->urlSuggestWord = tour.server.url(ServerUrlList::kSuggestWordPath);
    auto& history = *context->historyWord();
    // Three typed places: the first has no address or point, and the others have both.
    history.addHistoryWordWithType(1, "体育西路");
    history.addHistoryWordWithType(1, "珠江新城", std::string("天河区花城大道"), kit::Point{113.32f, 23.12f});
    history.addHistoryWordWithType(1, "北京路步行街", std::string("越秀区北京路"), kit::Point{113.27f, 23.13f});
    auto home = openHome(tour);
    home->switchHotelPosition();
    tour.ui.settle(1);
    auto* screen = dynamic_cast<SelectPositionController*>(tour.navigation->topViewController().get());
    if (!screen || !screen->selectPositionView() || !screen->selectPositionView()->scrollSearchBarView()) return false;
    auto& bar = *screen->selectPositionView()->scrollSearchBarView();
    // Tapping the bar and reporting empty text brings up the history list, which the next shot
    // pictures.
    tour.ui.tap(*bar.searchPoiBar());
    tour.ui.settle(1);
    bar.searchBarTextDidChange(*bar.searchPoiBar(), "");
    tour.ui.settle(1);
    bool ok = tour.shoot("1059_hotel_search_bar_history.png");
    tour.ui.type("天");
    // The first letter fetches the city's word list; the word typed again finds it.
    const int city = home->hotelCityId;
    tour.waitFor([&] {
        return !context->suggestWord()->needToRequest(city) && kit::HttpClient::shared().openTransfers() == 0;
    });
    tour.ui.settle(1);
    tour.ui.backspace();
    tour.ui.type("天");
    tour.ui.settle(1);
    return tour.shoot("1059_hotel_search_bar_suggestions.png") && ok;
}

bool hotelDetail(Tour& tour) {
    scriptSearch(tour);
    // The record the detail starts from has the same uuid and name as the scripted detail answer,
    // in 广州.
    auto record = std::make_shared<HotelPoi>();
    record->uuid = "hotel1";
    record->name = "蕉园酒店";
    record->address = "越秀区解放北路368号";
    record->location = {113.27f, 23.14f};
    record->cityId = tour.context.mapEngine()->getCityIdFromCityName(std::string("广州"));
    tour.server.script("/pic/detail_112_112.png", Answer::raw(facade(0.5f, 0.35f, 0.25f)));
    // Five packages, with 9, 2, 0, 5 and 4 rooms left; only the first has a brief.
    std::vector<XValue> packages{package("高级大床房", 9, "598", true), package("豪华双床房", 2, "688", false),
                                 package("行政套房", 0, "1288", false), package("商务单人房", 5, "458", false),
                                 package("家庭房", 4, "798", false)};
    testing_support::HotelSpec hotel;
    hotel.uuid = "hotel1";
    hotel.name = "蕉园酒店";
    hotel.longitude = 113.27;
    hotel.latitude = 23.14;
    // pictureUrl is "/pic/detail.png", while the server answers its "_112_112" form.
    hotel.pictureUrl = tour.server.url("/pic/detail.png");
    hotel.packages = std::move(packages);
    hotel.introduction = "蕉园酒店位于广州市中心，交通便利，设施齐全。";
    tour.server.script(ServerUrlList::kNewPoiTrafficPath + std::string("#d1"),
                       Answer::map(testing_support::hotelDetailAnswer(hotel)));
    const kit::Date now = kit::Date::now();
    // The stay runs from now to two days later (2 × 86400 = 172800 seconds).
    auto detail = std::make_shared<HotelDetailViewController>(record, now, now.addingSeconds(2 * 86400));
    tour.navigation->pushViewController(detail, false);
    tour.waitFor([&] { return detail->poiRequestSuccess && detail->hotelDetailView && detail->currentRequestCount() == 0; });
    tour.ui.advance(2);
    bool ok = tour.shoot("1054_hotel_search_detail.png");
    // Below the fold: the rest of the packages and the hotel's facts.
    auto& page = *detail->hotelDetailView->scrollView();
    page.setContentOffset(page.maximumOffset());
    tour.ui.advance(1);
    ok = tour.shoot("1054_hotel_search_detail_end.png") && ok;
    // The page is scrolled back to the top before the stay row is used.
    page.setContentOffset({0, 0});
    tour.ui.advance(1);
    // The stay row opens the stay picker; the second day with two nights is chosen.
    auto& table = *detail->hotelDetailView->dateAndRoomTypeTable;
    detail->hotelDetailView->didSelectRow(table, kit::IndexPath{0, 0});
    tour.ui.advance(1);
    // When the mask's content is not a SelectTimeView, no day or night count is chosen, and the
    // picker is shot as it opened.
    auto panel = std::dynamic_pointer_cast<SelectTimeView>(detail->hotelDetailView->selectTimeMaskView->contentView());
    if (panel) {
        CustomPickerView& picker = *panel->customPickerView();
        picker.didSelectRow(1, *picker.mainTableView());
        picker.didSelectRow(1, *picker.subTableView());
    }
    tour.ui.advance(1);
    return tour.shoot("1055_hotel_detail_stay_picker.png") && ok;
}

// A photo of a room in its own colours, 600 by 900 as the servers send them.
std::vector<uint8_t> roomPhoto(int n) {
    kit::ImageContext bitmap({600, 900}, 1, true);
    // The colour steps with n % 10; for example, n = 4 gives red 0.45 and blue 0.49.
    bitmap.context().setFillColor(kit::Color{0.25f + 0.05f * (n % 10), 0.45f, 0.65f - 0.04f * (n % 10), 1});
    bitmap.context().fillRect(kit::Rect(0, 0, 600, 900));
    bitmap.context().setFillColor(kit::Color{1, 1, 1, 0.5f});
    bitmap.context().fillRect(kit::Rect(100, 500, 400, 200));
    // Saved as JPEG at quality 0.8, unlike the PNG facades.
    return bitmap.image()->jpegData(0.8f);
}

// Fourteen photos, the fifth and sixth sharing one address, the last never answered.
std::vector<PoiPicture> servedPhotos(Tour& tour) {
    static const char* const names[] = {"外观", "大堂", "高级大床房", "豪华双床房", "餐厅", "餐厅", "泳池",
                                        "健身房", "会议室", "行政酒廊", "客房浴室", "早餐", "花园", "夜景"};
    std::vector<PoiPicture> photos;
    for (int n = 0; n < 14; ++n) {
        // Photo 5 reuses file 4, so file 4's path is scripted twice with the same bytes.
        const int file = n == 5 ? 4 : n;
        const std::string path = "/photo/p" + std::to_string(file) + ".jpg";
        // The last photo's address answers 404, so its download fails.
        if (n == 13) tour.server.script(path, Answer::status(404));
        else tour.server.script(path, Answer::raw(roomPhoto(file)));
        photos.push_back(PoiPicture{names[n], tour.server.url(path)});
    }
    return photos;
}

bool hotelPhotos(Tour& tour) {
    auto grid = PhotoGridViewController::initWithPictureArray(servedPhotos(tour), "酒店图片", "(14张)");
    tour.navigation->pushViewController(grid, false);
    // The grid is shot once no download is active, the failed one included.
    tour.waitFor([&] { return grid->downloads->activeCount() == 0; });
    tour.ui.advance(1);
    bool ok = tour.shoot("1056_hotel_photos_grid.png");
    // Index 2 opens the album on the third photo, "高级大床房".
    grid->photoClickedWithIndex(2);
    tour.ui.advance(1);
    return tour.shoot("1057_hotel_photos_album.png") && ok;
}

bool hotelIntroduction(Tour& tour) {
    std::string text = "蕉园酒店位于广州市中心环市东路，毗邻地铁站，交通便利。";
    // The sentence is added six times.
    for (int n = 0; n < 6; ++n) text += "酒店拥有各类客房八百余间，设有中西餐厅、室内泳池、健身中心及大型会议设施，是商务与休闲旅客的理想之选。";
    auto screen = HotelInfoController::initWithDataSource(
        std::make_shared<HotelInfoDataSource>("蕉园酒店", "免费停车 无线上网", text));
    tour.navigation->pushViewController(screen, false);
    tour.ui.advance(1);
    return tour.shoot("1058_hotel_detail_introduction.png");
}

// Each stop's number also begins its first shot's name.
TourStopRegistration hotelHomeStop(1050, "hotel booking home", homeScreen);
TourStopRegistration hotelPositionStop(1052, "hotel position choice", positionScreen);
TourStopRegistration hotelListStop(1053, "hotel list", hotelList);
TourStopRegistration hotelDetailStop(1054, "hotel detail", hotelDetail);
TourStopRegistration hotelSearchBarStop(1059, "hotel position search bar", positionSearchBar);
TourStopRegistration hotelListFailuresStop(1060, "hotel list failing and finding nothing", hotelListFailures);
TourStopRegistration hotelPhotosStop(1056, "hotel photos", hotelPhotos);
TourStopRegistration hotelIntroductionStop(1058, "hotel introduction", hotelIntroduction);

}  // namespace
