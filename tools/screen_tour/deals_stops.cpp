// Screen tour stops of buying a deal: a place's deal with its shop, the purchase page with the
// partner's page, the picture-and-text page with its buy bar, the partner order list as the
// "more" screen opens it, and a partner's order page. The partner pages come from the tour's
// loopback server, drawn by the web engine.

#include "account/records/user_info.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/detail/group_purchase_view_from_poi_controller.h"
#include "channels/screens/orders/group_purchase_order_web_view_controller.h"
#include "channels/screens/orders/order_list_view_controller.h"
#include "channels/screens/web/group_purchase_graphic_detail_view_controller.h"
#include "channels/screens/web/group_purchase_web_view_controller.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "kit/ui/containers/web_view.h"
#include "tests/support/channel_answers.h"
#include "tests/support/place_answer_builder.h"
#include "tools/screen_tour/tour.h"
#include "ui/base/screen_openers.h"
#include "ui/web/default_web_view.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// The partner's purchase page, written with inline styles and no external resources, so it draws
// from this one answer.
constexpr const char* kPartnerPage = R"(<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width"></head>
<body style="margin:0;font-family:sans-serif;background:#fff">
<div style="background:#f60;color:#fff;padding:12px 10px;font-size:18px">禾团 · 提交订单</div>
<div style="padding:10px;font-size:15px;line-height:26px">
<div>双人牛排套餐，含甜品饮料</div>
<div>单价：<b style="color:#f60">59元</b></div>
<div>数量：1</div>
<div>手机号：138****8000</div>
<div style="margin-top:14px;background:#f60;color:#fff;text-align:center;padding:10px;border-radius:4px">去付款</div>
</div></body></html>)";

constexpr const char* kPicturesPage = R"(<html><head><meta charset="utf-8"></head>
<body style="margin:0;font-family:sans-serif;background:#fff;padding:10px">
<div style="height:150px;background:#c8553d;color:#fff;font-size:20px;text-align:center;line-height:150px">牛排</div>
<p style="font-size:15px;line-height:24px">澳洲进口西冷牛排两份，配黑椒汁与蘑菇汁；凯撒沙拉一份；提拉米苏两份；鲜榨果汁两杯。</p>
</body></html>)";

constexpr const char* kOrdersPage = R"(<html><head><meta charset="utf-8"></head>
<body style="margin:0;font-family:sans-serif;background:#fff">
<div style="background:#f60;color:#fff;padding:12px 10px;font-size:18px">我的禾团订单</div>
<div style="padding:10px;font-size:15px;line-height:26px;border-bottom:1px solid #ddd">双人牛排套餐 · 59元 · 未消费</div>
<div style="padding:10px;font-size:15px;line-height:26px;border-bottom:1px solid #ddd">港式茶餐厅代金券 · 45元 · 已消费</div>
</body></html>)";

// Every partner gets the same phone number. The orders URL and the logo colour are optional, so
// the order list can show partners that have or lack either one.
XValue partner(int id, const std::string& name, const std::string& tips, bool fast, std::optional<std::string> url,
               std::optional<kit::Color> logo) {
    return testing_support::partnerMap({id, name, tips, "020-00000001", fast, std::move(url), logo});
}

// The search server by data type: the deal, its shop, order creation and the partners.
void scriptDealRoad(Tour& tour) {
    // The three partner pages are served from the loopback server, and their absolute URLs are
    // built just below so the answers can name them.
    tour.server.answer("/partner/buy.html", 200, kPartnerPage, "text/html; charset=utf-8");
    tour.server.answer("/partner/pictures.html", 200, kPicturesPage, "text/html; charset=utf-8");
    tour.server.answer("/partner/orders.html", 200, kOrdersPage, "text/html; charset=utf-8");
    const std::string buy = tour.server.url("/partner/buy.html");
    const std::string pictures = tour.server.url("/partner/pictures.html");
    const std::string orders = tour.server.url("/partner/orders.html");
    tour.server.takePartnerRequests();
    // Every request on the search path is answered by this function, which chooses the answer by
    // dty.
    tour.server.respond(ServerUrlList::kNewPoiTrafficPath, [=](const ProtocolServer::Received& r) {
        const std::string dty = r.parameter("dty").value_or("");
        // ok puts key 0 set to 200 ahead of the entries it is given, so every answer starts with
        // that entry, and ok({}) returns that entry alone.
        auto ok = [](std::vector<std::pair<uint8_t, XValue>> more) {
            more.insert(more.begin(), {0, XValue::integer(200)});
            return Answer::map(XValue::map(std::move(more)));
        };
        // The deal's record: key 38 points to the picture-and-text page that purchasePage opens
        // later.
        if (dty == "2")
            return ok({{2, XValue::map({{5, XValue::text("仅售59元！价值88元的双人牛排套餐，含甜品饮料，节假日通用")},
                                        {11, XValue::text("59")},
                                        {12, XValue::text("88")},
                                        {13, XValue::text("6.7折")},
                                        {16, XValue::integer(1268)},
                                        {29, XValue::text("牛排2份，沙拉1份，甜品2份，饮料2杯")},
                                        {15, XValue::text("有效期：2026年12月31日前\n请提前一天预约")},
                                        {31, XValue::integer(12)},
                                        {34, XValue::text("g42")},
                                        {38, XValue::text(pictures)}})}});
        if (dty == "16")
            return ok({{2, XValue::map({{88, XValue::text("榕汇城店")},
                                        {89, XValue::text("020-03888888")},
                                        {91, XValue::text("天河路316号榕汇城5楼")},
                                        {92, XValue::text("450m")}})}});
        // Order creation answers with the URL of the partner's purchase page. purchasePage expects
        // a web screen showing that page to appear after the buy button.
        if (dty == "8") return ok({{2, XValue::text(buy)}});
        // This check must come before the general dty "15" branch, because that branch would
        // otherwise answer this request too. If the nf parameter is absent, the comparison is
        // false.
        if (dty == "15" && r.parameter("nf") == "1f72")
            return ok({{2, XValue::map({{1, XValue::integer(1)},
                                        {2, XValue::array(0x21, {partner(12, "禾团", "", false, orders, std::nullopt)})}})}});
        // The three partners cover the cases: one has a logo but no orders URL, one is marked fast
        // with both, and one has neither.
        if (dty == "15")
            return ok({{2, XValue::map(
                               {{1, XValue::integer(3)},
                                {2, XValue::array(0x21, {partner(12, "禾团", "禾团订单（需登录）", false, std::nullopt,
                                                                 kit::Color{0.13f, 0.62f, 0.55f, 1}),
                                                         partner(15, "米粒团", "米粒团订单", true, orders,
                                                                 kit::Color{0.85f, 0.15f, 0.35f, 1}),
                                                         partner(16, "牵手团", "牵手团订单", false, std::nullopt,
                                                                 kit::Color{0.95f, 0.55f, 0.1f, 1})})}})}});
        // Any other dty gets only the leading status entry.
        return ok({});
    });
    tour.showPages();
}

// The deal is built in memory instead of fetched. Its dataSource of 12 is the same id that
// knowPartner registers and that the partner answers use.
std::shared_ptr<GroupPurchase> placeDeal() {
    auto deal = std::make_shared<GroupPurchase>();
    deal->uuid = "gp1";
    deal->introduction = "【天河】双人牛排套餐，含甜品饮料";
    deal->name = "双人牛排套餐";
    deal->price = "59";
    deal->dataSource = 12;
    deal->groupPurchaseShop->uuid = "shop-gp1";
    deal->groupPurchaseShop->branchName = "榕汇城店";
    return deal;
}

// Registers partner 12 under the string key "12" in the context's partner list, next to the deal
// whose dataSource is 12.
void knowPartner(Tour& tour) {
    auto corp = std::make_shared<GroupPurchaseCorp>();
    corp->corpId = 12;
    corp->name = "禾团";
    corp->tel = "020-00000001";
    tour.context.groupPurchaseCorpList()->groupPurchaseCorpDic["12"] = corp;
}

// A place's deal: the deal and its shop fetched, then the page.
bool dealFromPlace(Tour& tour) {
    // The answers and the partner are set up before the detail is pushed, because the detail view
    // only appears once the deal and its shop are fetched.
    scriptDealRoad(tour);
    knowPartner(tour);
    auto detail = std::make_shared<GroupPurchaseViewFromPoiController>(placeDeal());
    tour.navigation->pushViewController(detail, false);
    tour.waitFor([&] { return detail->detailView() != nullptr; });
    tour.ui.advance(1);
    return tour.shoot("1040_deal_from_place.png");
}

// Buying it, logged in: the order is made and the partner's page it names is shown.
bool purchasePage(Tour& tour) {
    scriptDealRoad(tour);
    knowPartner(tour);
    // A session id and a nick make the user count as logged in for the purchase.
    tour.context.userInfo()->setSessionId("S1");
    tour.context.userInfo()->setNick("阿明");
    auto detail = std::make_shared<GroupPurchaseViewFromPoiController>(placeDeal());
    tour.navigation->pushViewController(detail, false);
    tour.waitFor([&] { return detail->detailView() != nullptr; });
    tour.ui.advance(1);
    // The purchase button creates the order, which is answered by the dty "8" branch with the
    // purchase page's URL.
    detail->rushPurchaseBtnClicked();
    tour.ui.advance(1);
    // If the top screen is not the purchase web screen, the stop fails without shooting.
    auto* purchase = dynamic_cast<GroupPurchaseWebViewController*>(tour.navigation->topViewController().get());
    if (!purchase) return false;
    // The page getter returns null until the load delegate has a web view, so waitForPage keeps
    // asking until one exists.
    tour.waitForPage([&] {
        const auto& page = purchase->loadDelegate()->webView;
        return page ? page->webView().get() : nullptr;
    });
    tour.ui.advance(1);
    bool ok = tour.shoot("1041_deal_purchase_page.png");
    // The picture-and-text page with its buy bar.
    tour.navigation->popViewController(false);
    tour.ui.advance(1);
    detail->tuWenXiangQingClicked();
    tour.ui.advance(1);
    auto* graphic = dynamic_cast<GroupPurchaseGraphicDetailViewController*>(tour.navigation->topViewController().get());
    if (!graphic) return false;
    tour.waitForPage([&] { return graphic->webView() ? graphic->webView()->webView().get() : nullptr; });
    tour.ui.advance(1);
    return tour.shoot("1042_deal_pictures_and_buy_bar.png") && ok;
}

// The partner order list with the hotel entry, as the "more" screen opens it, and the order
// page of a partner that needs the united login, logged in.
bool partnerOrders(Tour& tour) {
    // knowPartner is not called here, so the order list learns its partners only from the dty "15"
    // answers.
    scriptDealRoad(tour);
    tour.context.userInfo()->setSessionId("S1");
    tour.context.userInfo()->setNick("阿明");
    // The list is made the way the "more" screen makes it. It is then cast to the concrete
    // controller so its views and entry handler can be reached.
    auto list = std::dynamic_pointer_cast<OrderListViewController>(tour.context.screenOpeners()->makeOrderList());
    tour.navigation->pushViewController(list, false);
    tour.waitFor([&] { return list->orderListView() != nullptr; });
    tour.ui.advance(1);
    bool ok = tour.shoot("1043_partner_order_list.png");
    // The entry at index 0 opens that partner's order page, which is read from the top of the
    // navigation stack.
    list->groupPurchaseCorpEntryClickedWithIndex(0);
    tour.ui.advance(1);
    auto* page = dynamic_cast<GroupPurchaseOrderWebViewController*>(tour.navigation->topViewController().get());
    if (!page) return false;
    tour.waitForPage([&] { return page->webView() ? page->webView()->webView().get() : nullptr; });
    tour.ui.advance(1);
    return tour.shoot("1044_partner_order_page.png") && ok;
}

// Each stop takes two shots: 1040 takes one, 1041 takes 1041 and 1042, and 1043 takes 1043 and
// 1044.
TourStopRegistration dealFromPlaceStop(1040, "a place's deal", dealFromPlace);
TourStopRegistration purchasePageStop(1041, "buying a deal and its picture-and-text page", purchasePage);
TourStopRegistration partnerOrdersStop(1043, "partner order list and a partner's orders", partnerOrders);

}  // namespace
