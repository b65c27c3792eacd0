// Screen tour stops of the channel lists and a place's channel blocks: the film list, the show
// and exhibition lists with their pictures, and a place's deals, films and activities.
#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/exhibition_list_controller.h"
#include "channels/screens/film_list_controller.h"
#include "channels/screens/show_list_controller.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "search/records/poi.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/route_answer_builder.h"
#include "tools/screen_tour/tour.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// Registers screen tour stops for the film, show and exhibition channel lists and for the channel
// blocks on a place's detail screen. The list stops share one server setup: scriptLists sets a 404
// answer and a key built from each request's at and dty parameters. Each list's page is scripted
// under the traffic path plus '#' and its key, and addFilters attaches area, kind and order
// pickers to the page. The show and exhibition items carry picture URLs served with poster images,
// and those stops wait until no picture is pending. placeBlocks instead builds the place in memory
// and scrolls to its deals.
std::vector<uint8_t> poster(float red, float green, float blue) {
    kit::ImageContext bitmap({98, 140}, 1, true);
    bitmap.context().setFillColor(kit::Color{red, green, blue, 1});
    bitmap.context().fillRect(kit::Rect(0, 0, 98, 140));
    bitmap.context().setFillColor(kit::Color{1, 1, 1, 0.5f});
    // Adds a half-transparent white band from y 90 to 120 across the 98 by 140 poster.
    bitmap.context().fillRect(kit::Rect(10, 90, 78, 30));
    return bitmap.image()->pngData();
}

// The filter pickers a channel list's answer carries: areas, the channel's own kinds, orders.
void addFilters(testing_support::ChannelPage& page, const std::string& version, const testing_support::FilterItems& kinds) {
    using testing_support::FilterItems;
    // Metadata names are the version plus 'c' and plus 'n'. The film list passes 'f' and so gets
    // fc and fn.
    page.cityMeta = testing_support::filterMetadata(
        version + "c", FilterItems{{"全部区域", -1}, {"天河区", -1}, {"体育西", 1}, {"越秀区", -1}});
    page.countryMeta = testing_support::filterMetadata(version + "n", std::nullopt, kinds,
                                                       FilterItems{{"默认排序", -1}, {"离我最近", -1}, {"人气最高", -1}});
    page.scopePicker = std::vector<int64_t>{0, 0, 1, 2, 3};
    page.typePicker = std::vector<int64_t>{0};
    // typePicker starts with 0, then gets 0 through kinds.size() - 1. For the five film kinds it
    // is {0, 0, 1, 2, 3, 4}.
    for (int64_t n = 0; n < static_cast<int64_t>(kinds.size()); ++n) page.typePicker->push_back(n);
    page.sortPicker = std::vector<int64_t>{0, 0, 1, 2};
}

void scriptLists(Tour& tour) {
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    tour.server.script(path, Answer::status(404));
    tour.server.scriptBy(path, [](const ProtocolServer::Received& r) {
        // A missing parameter adds nothing through value_or(""), so a request without dty is keyed
        // by at alone.
        return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
    });
}

bool filmList(Tour& tour) {
    scriptLists(tour);
    testing_support::ChannelPage page;
    // Eight numbered films are sent, while the page total is 24.
    for (int n = 1; n <= 8; ++n) page.items.push_back(testing_support::numberedFilm(n));
    page.total = 24;
    addFilters(page, "f", {{"全部分类", -1}, {"剧情", -1}, {"动作", -1}, {"科幻", -1}, {"动画", -1}});
    tour.server.script(ServerUrlList::kNewPoiTrafficPath + std::string("#s4"),
                       Answer::map(testing_support::channelPage(page)));
    auto list = std::make_shared<FilmListController>();
    tour.navigation->pushViewController(list, false);
    // Waits until the data source has obtained at least one result.
    tour.waitFor([&] { return list->listDataSource()->numResultObtained() > 0; });
    tour.ui.advance(1);
    return tour.shoot("1004_films_list.png");
}

bool showList(Tour& tour) {
    scriptLists(tour);
    const char* names[] = {"话剧《茶馆》", "交响音乐会：新年序曲", "儿童剧《小王子》", "相声专场", "芭蕾舞《天鹅湖》",
                           "摇滚之夜", "越剧《梁祝》"};
    testing_support::ChannelPage page;
    for (int n = 0; n < 7; ++n) {
        const std::string url = tour.server.url("/pic/show" + std::to_string(n) + ".png");
        // Each show's date and distance come from n. For n = 6 this gives 12月24日 19:30 and 2200m.
        page.items.push_back(XValue::map({{0, XValue::text("show" + std::to_string(n))},
                                          {1, XValue::text(names[n])},
                                          {4, XValue::map({{1, XValue::text(url)}})},
                                          {10, XValue::text("12月" + std::to_string(18 + n) + "日 19:30")},
                                          {16, XValue::text("天河路" + std::to_string(100 + 10 * n) + "号大剧院")},
                                          {18, XValue::integer(1 + n % 5)},
                                          {26, XValue::text(std::to_string(400 + 300 * n) + "m")}}));
        // Colours shift with n, from (0.2, 0.3, 0.8) for n = 0 to (0.8, 0.3, 0.32) for n = 6, so
        // each poster differs.
        tour.server.script("/pic/show" + std::to_string(n) + ".png",
                           Answer::raw(poster(0.2f + 0.1f * n, 0.3f, 0.8f - 0.08f * n)));
    }
    page.total = 42;
    addFilters(page, "s", {{"全部分类", -1}, {"话剧", -1}, {"音乐会", -1}, {"儿童剧", -1}, {"曲艺", -1}, {"舞蹈", -1}});
    tour.server.script(ServerUrlList::kNewPoiTrafficPath + std::string("#s13"),
                       Answer::map(testing_support::channelPage(page)));
    auto list = std::make_shared<ShowListController>();
    tour.navigation->pushViewController(list, false);
    // Also waits until no picture is pending, so the shot shows all seven posters.
    tour.waitFor([&] { return list->listDataSource()->numResultObtained() > 0 && list->pendingPictureCount() == 0; });
    tour.ui.advance(1);
    return tour.shoot("1010_channel_list_shows.png");
}

// A place with four deals (three and the more row), films, shows, an exhibition and a coupon.
bool placeBlocks(Tour& tour) {
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    // Every request the detail screen makes on the traffic path gets this one answer with an empty
    // line list.
    tour.server.script(path, Answer::map(testing_support::busLineAnswer(1, 0, {})));
    auto poi = testing_support::richPlace();
    const char* deals[] = {"【天河】双人川菜套餐，含饮料", "100元代金券，全场通用", "四人家庭套餐", "午市单人工作餐"};
    std::vector<std::shared_ptr<DynamicPoiAbstract>> extra;
    int n = 0;
    // Only the first group-purchase abstract is used, because the loop breaks after it. If there
    // is none, extra stays empty and nothing is inserted.
    for (auto& abstract : poi->dyPoiAbstractArray) {
        if (abstract->type != DynamicPoiAbstract::kGroupPurchase) continue;
        for (int more = 0; more < 4; ++more) {
            // The first pass reuses the original abstract, so it stays where it was. The three
            // copies take its other fields and each gets its own GroupPurchase.
            auto entry = more == 0 ? abstract : std::make_shared<DynamicPoiAbstract>(*abstract);
            auto deal = std::make_shared<GroupPurchase>();
            deal->introduction = deals[n];
            // Prices grow with n. Deal 3 costs 119 against 188. dataSource alternates between 1000
            // and 1001, and only deal 1 sets appointment.
            deal->price = std::to_string(59 + 20 * n);
            deal->originalPrice = std::to_string(98 + 30 * n);
            deal->dataSource = 1000 + n % 2;
            deal->appointment = n == 1 ? 1 : 0;
            entry->result = deal;
            if (more > 0) extra.push_back(entry);
            ++n;
        }
        break;
    }
    // The three copies go in at index 2, so the array must already hold at least two entries.
    poi->dyPoiAbstractArray.insert(poi->dyPoiAbstractArray.begin() + 2, extra.begin(), extra.end());
    auto screen = std::make_shared<CommonPoiDetailController>(poi, false, true);
    tour.navigation->pushViewController(screen, false);
    tour.ui.advance(1);
    auto view = screen->commonPoiDetailView;
    // Fails without a shot if the detail view or its deals block is missing.
    if (!view || !view->grouponBorderView) return false;
    // The offset is the deals block's y minus 8, leaving 8 units above the block at the top of the
    // view.
    view->scrollView()->setContentOffset({0, view->grouponBorderView->frame().origin.y - 8});
    tour.ui.advance(1);
    return tour.shoot("1011_channel_list_blocks.png");
}

bool exhibitionList(Tour& tour) {
    scriptLists(tour);
    const char* names[] = {"岭南画派名家作品展", "海上丝绸之路文物展", "当代摄影双年展", "恐龙化石特展", "青年版画邀请展",
                           "陶瓷艺术精品展"};
    const char* halls[] = {"云山美术馆", "南城博物馆", "青禾艺术中心", "星河自然馆", "旧厂艺术区", "榕荫文化园"};
    testing_support::ChannelPage page;
    for (int n = 0; n < 6; ++n) {
        const std::string picture = "/pic/exhibition" + std::to_string(n) + ".png";
        // Each exhibition's dates and distance come from n. For n = 5 this gives 12月16日至1月15日 and
        // 2850m.
        page.items.push_back(XValue::map({{0, XValue::text("ex" + std::to_string(n))},
                                          {1, XValue::text(names[n])},
                                          {4, XValue::map({{1, XValue::text(tour.server.url(picture))}})},
                                          {10, XValue::text("12月" + std::to_string(1 + 3 * n) + "日至1月" + std::to_string(10 + n) + "日")},
                                          {16, XValue::text(halls[n])},
                                          {18, XValue::integer(1 + (n + 2) % 5)},
                                          {25, XValue::text(std::to_string(600 + 450 * n) + "m")}}));
        // Each exhibition's poster is scripted at the same path its item points to.
        tour.server.script(picture, Answer::raw(poster(0.6f - 0.07f * n, 0.35f + 0.05f * n, 0.3f)));
    }
    page.total = 18;
    addFilters(page, "e", {{"全部分类", -1}, {"书画", -1}, {"文物", -1}, {"摄影", -1}, {"科普", -1}});
    tour.server.script(ServerUrlList::kNewPoiTrafficPath + std::string("#s14"),
                       Answer::map(testing_support::channelPage(page)));
    auto list = std::make_shared<ExhibitionListController>();
    tour.navigation->pushViewController(list, false);
    // Waits for the first result and for every pending picture, as the show list does.
    tour.waitFor([&] { return list->listDataSource()->numResultObtained() > 0 && list->pendingPictureCount() == 0; });
    tour.ui.advance(1);
    return tour.shoot("1012_channel_list_exhibitions.png");
}

// Each stop number matches the prefix of the shot it takes.
TourStopRegistration exhibitionListStop(1012, "exhibition list", exhibitionList);
TourStopRegistration filmListStop(1004, "film list", filmList);
TourStopRegistration showListStop(1010, "show list", showList);
TourStopRegistration placeBlocksStop(1011, "a place's channel blocks", placeBlocks);

}  // namespace
