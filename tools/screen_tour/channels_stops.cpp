// Screen tour stops of the local-life channels: the group-purchase list with its pictures, its
// type picker, a deal's detail page, and the list failing and finding nothing.
#include "channels/screens/group_purchase_list_controller.h"
#include "channels/screens/group_purchase_view_controller.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "tests/support/place_answer_builder.h"
#include "tools/screen_tour/list_failures.h"
#include "tools/screen_tour/tour.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// A small picture of one colour, as the picture server sends it.
std::vector<uint8_t> picture(float red, float green, float blue, kit::Size size) {
    // The whole bitmap is filled with one colour, so the PNG the server hands out is a single flat
    // colour over size.width by size.height pixels.
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(kit::Color{red, green, blue, 1});
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    return bitmap.image()->pngData();
}

// The search server answers channel lists by data type and single records by data type.
void scriptChannels(Tour& tour) {
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    // The bare path is scripted with a 404; the keyed scripts below sit under the path plus "#"
    // and the key that scriptBy builds from each request.
    tour.server.script(path, Answer::status(404));
    tour.server.scriptBy(path, [](const ProtocolServer::Received& r) {
        // The key is the at parameter followed by dty, and a missing parameter counts as empty: at
        // "s" with dty "2" gives "s2", which picks the list page; at "d" with dty "16" gives
        // "d16", which picks the shop record.
        return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
    });
    testing_support::ChannelPage page;
    const char* names[] = {"【天河】双人牛排套餐，含甜品饮料", "【体育西】自助火锅午市单人餐", "【石牌】港式茶餐厅50元代金券",
                           "【岗顶】日式拉面一份", "【珠江新城】海鲜自助晚餐", "【榕汇城】电影票一张"};
    // Six deals, one per entry of names, so the bound must stay equal to the array's length.
    for (int n = 0; n < 6; ++n) {
        testing_support::DealSpec deal;
        deal.uuid = "gp" + std::to_string(n);
        deal.introduction = names[n];
        // Each field steps with n: deal 0 costs 39 against 88, is 300m away and has 120 buyers;
        // deal 5 costs 139 against 238, is 1550m away and has 720 buyers.
        deal.price = std::to_string(39 + 20 * n);
        deal.originalPrice = std::to_string(88 + 30 * n);
        deal.buyers = 120 * (n + 1);
        deal.distance = std::to_string(300 + 250 * n) + "m";
        deal.pictureUrl = tour.server.url("/pic/deal" + std::to_string(n) + ".png");
        // Only the second deal gets 1 under key 36, and only the first deal carries key 37.
        deal.extra = {{36, XValue::integer(n == 1 ? 1 : 0)}};
        if (n == 0) deal.extra.push_back({37, XValue::text("http://buy.example/0")});
        page.items.push_back(testing_support::dealMap(deal));
        // Each picture is scripted at the same path its deal's pictureUrl names, and its colour
        // drifts with n: deal 0 is (0.9, 0.4, 0.2) and deal 5 is (0.3, 0.8, 0.7).
        tour.server.script("/pic/deal" + std::to_string(n) + ".png",
                           Answer::raw(picture(0.9f - 0.12f * n, 0.4f + 0.08f * n, 0.2f + 0.1f * n, {200, 120})));
    }
    // The total is 36 although only six items are sent.
    page.total = 36;
    page.cityMeta = testing_support::filterMetadata(
        "c1", testing_support::FilterItems{{"全部区域", -1}, {"天河区", -1}, {"体育西", 1}, {"石牌", 1}, {"越秀区", -1}});
    page.countryMeta = testing_support::filterMetadata(
        "n1", std::nullopt,
        testing_support::FilterItems{{"全部分类", -1}, {"美食", -1}, {"火锅", 1}, {"西餐", 1}, {"电影", -1}, {"休闲娱乐", -1}},
        testing_support::FilterItems{{"默认排序", -1}, {"离我最近", -1}, {"人气最高", -1}, {"价格最低", -1}});
    page.scopePicker = std::vector<int64_t>{0, 0, 1, 2, 3, 4};
    page.typePicker = std::vector<int64_t>{0, 0, 1, 2, 3, 4, 5};
    page.sortPicker = std::vector<int64_t>{0, 0, 1, 2, 3};
    // This page answers requests keyed "s2".
    tour.server.script(path + "#s2", Answer::map(testing_support::channelPage(page)));

    // The deal's own record and its shop.
    tour.server.script(
        path + "#d2",
        Answer::map(XValue::map(
            {{0, XValue::integer(200)},
             {2, XValue::map({{5, XValue::text("仅售59元！价值88元的双人牛排套餐，含甜品饮料，节假日通用")},
                              {20, XValue::map({{1, XValue::text(tour.server.url("/pic/detail.png"))}})},
                              {25, XValue::text(R"(["支持随时退款","支持过期退款"])")},
                              {29, XValue::text("牛排2份，沙拉1份，甜品2份，饮料2杯")},
                              {15, XValue::text("有效期：2026年12月31日前\n请提前一天预约")},
                              {38, XValue::text("http://detail.example/0")}})}})));
    tour.server.script(path + "#d16",
                       Answer::map(XValue::map({{0, XValue::integer(200)},
                                                {2, XValue::map({{89, XValue::text("020-03888888")},
                                                                 {91, XValue::text("天河路316号榕汇城5楼")}})}})));
    tour.server.script("/pic/detail.png", Answer::raw(picture(0.85f, 0.45f, 0.25f, {640, 390})));
}

bool dealsList(Tour& tour) {
    scriptChannels(tour);
    auto list = std::make_shared<GroupPurchaseListController>();
    tour.navigation->pushViewController(list, false);
    // The shot waits until every list picture has arrived and at least one result is in, so it
    // never shows an empty list or missing pictures.
    tour.waitFor([&] { return list->pendingPictureCount() == 0 && list->listDataSource()->numResultObtained() > 0; });
    tour.ui.advance(1);
    // ok is ANDed with every later shot, so one failed shot does not stop the tour but still fails
    // the stop.
    bool ok = tour.shoot("1001_deals_list.png");
    auto view = list->findResultListView();
    // Without the result list view there is no picker to open and no row to select.
    if (!view) return false;
    tour.ui.tap(*view->filterButton(FindResultListView::kTypeTag));
    tour.ui.advance(1);
    ok = tour.shoot("1002_deals_picker.png") && ok;
    // The picker is closed through its own handler before the row is selected, so the detail opens
    // from the list with no picker over it.
    view->hideFilterViewButtonClicked();
    tour.ui.advance(1);
    view->didSelectRow(*view->baseTableView(), {0, 0});
    // dynamic_cast gives null while the list is still on top, so the wait ends only once the
    // detail screen has been pushed and its top picture has loaded.
    tour.waitFor([&] {
        auto* detail = dynamic_cast<GroupPurchaseViewController*>(tour.navigation->topViewController().get());
        return detail && detail->detailView() && detail->detailView()->topImageView()->image;
    });
    tour.ui.advance(1);
    return tour.shoot("1003_deal_detail.png") && ok;
}

// Stop 1001 takes three shots, numbered 1001 to 1003.
TourStopRegistration dealsListStop(1001, "group-purchase list and detail", dealsList);

// The channel lists share one list view: the group-purchase list stands for them all.
bool dealsListFailures(Tour& tour) {
    // An empty page with a total of 0 is the "finding nothing" answer.
    testing_support::ChannelPage none;
    none.total = 0;
    // shootListFailures receives a name prefix and a pair: the failing-or-empty scripting of the
    // list path, and an opener.
    return shootListFailures(
        tour, "1005_deals_list",
        {failOrAnswer(tour, ServerUrlList::kNewPoiTrafficPath, Answer::map(testing_support::channelPage(none))), [&] {
             // Each call pushes a new list controller, so every case sends its own request.
             tour.navigation->pushViewController(std::make_shared<GroupPurchaseListController>(), false);
             tour.ui.settle(1);
             return true;
         }});
}

TourStopRegistration dealsListFailuresStop(1005, "group-purchase list failing and finding nothing", dealsListFailures);

}  // namespace
