// The deal road end to end, nobody logged in: a place's deal, its detail, buy now, the login, the
// purchase page, the partner's page through the payment gateway to the payment kit, back to the
// picture-and-text page, then the partner order list as the "more" screen opens it and a
// partner's order page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "account/screens/user_login_view_controller.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/detail/group_purchase_view_from_poi_controller.h"
#include "channels/screens/group_purchase_table_view.h"
#include "channels/screens/orders/group_purchase_order_web_view_controller.h"
#include "channels/screens/orders/order_list_view_controller.h"
#include "channels/screens/web/group_purchase_graphic_detail_view_controller.h"
#include "channels/screens/web/group_purchase_web_view_controller.h"
#include "context/auxiliary_func.h"
#include "context/soft_setting_config.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "protocol/log_in_server.h"
#include "search/records/poi.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/channels/deal_purchase_world.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/source_paths.h"
#include "tests/support/user_server.h"
#include "ui/base/screen_openers.h"
#include "ui/lists/cell_table_view.h"
#include "ui/web/default_web_view.h"

namespace {

using namespace deal_testing;
using testing_support::ScriptedWebPages;

constexpr const char* kPhone = "15400138000";
constexpr const char* kPassword = "secret_1";
constexpr const char* kGateway = "wappaygw.alipay.com";
constexpr const char* kBuyPage = "http://partner.example/buy/gp1?order=31";

std::vector<uint8_t> logoPng() {
    kit::ImageContext bitmap({160, 60}, 1, true);
    bitmap.context().setFillColor(kit::Color{0.1f, 0.6f, 0.2f, 1});
    bitmap.context().fillRect(kit::Rect(0, 0, 160, 60));
    return bitmap.image()->pngData();
}

// The place with one deal of partner 12, known by its list fields only.
std::shared_ptr<Poi> placeWithDeal() {
    auto poi = testing_support::richPlace();
    auto& list = poi->dyPoiAbstractArray;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& a) { return a->type == DynamicPoiAbstract::kGroupPurchase; }),
               list.end());
    auto entry = std::make_shared<DynamicPoiAbstract>();
    entry->type = DynamicPoiAbstract::kGroupPurchase;
    auto deal = std::make_shared<GroupPurchase>();
    deal->uuid = "gp1";
    deal->introduction = "双人牛排套餐";
    deal->price = "59";
    deal->dataSource = 12;
    deal->groupPurchaseShop->uuid = "shop-gp1";
    entry->result = deal;
    list.insert(list.begin(), entry);
    return poi;
}

class DealPurchaseEndToEnd : public DealWorldTest {
protected:
    DealPurchaseEndToEnd() : users(server) {
        kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
        navigation().setNavigationBarHidden(false, false);
        std::filesystem::create_directories(testing_support::screenshotDir());
    }
    // The bootstrap answer switches the payment hand-off on.
    void bootstrapWithPaymentOn() {
        server.script(LogInServer::kBootstrapPath,
                      Answer::map(request_testing::responseMap(200, {{5, XValue::text("on")}})));
        for (const auto& host : LogInServer::kBootstrapHosts)
            world->context->softSettingConfig()->setValue(server.host(), host.key);
        world->context->callbacks().logIn();
        until([&] { return world->context->logInServer()->alixPaySwitch() == "on"; });
    }
    void follow(DefaultWebView& view, const std::string& url) {
        view.webView()->followLink(url);
        until([&] { return !view.isLoading() && view.webView()->url() == url; });
    }
    kit::Point centreOf(const kit::View& view) {
        kit::Rect r = view.convertRectTo(view.bounds(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }

    testing_support::UserServer users;
};

TEST_F(DealPurchaseEndToEnd, FromAPlacesDealToThePaymentKitAndThePartnerOrders) {
    users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword), "阿明");
    testing_support::DealSpec deal;
    deal.uuid = "gp1";
    deal.introduction = "双人牛排套餐";
    deal.price = "59";
    deal.originalPrice = "88";
    deal.partner = 12;
    deal.extra = {{1, XValue::text("双人牛排套餐")}, {34, XValue::text("g42")}, {13, XValue::text("6.7折")},
                  {38, XValue::text("http://partner.example/pictures/gp1")}};
    script([&](Script& s) {
        s.deal = testing_support::dealMap(deal);
        s.shop = XValue::map({{80, XValue::text("shop-gp1")}, {88, XValue::text("天河店")},
                              {89, XValue::text("020-03888888")}, {91, XValue::text("天河路208号")}});
        s.orderUrl = kBuyPage;
        s.partners = {PartnerSpec{12, "橙团", "橙团订单", {}, {}, false, logoPng()},
                      PartnerSpec{15, "青禾", "青禾订单", "http://partner.example/nuomi/orders", {}, true}};
        s.orderPages = {{12, "http://partner.example/meituan/orders"}};
    });
    bootstrapWithPaymentOn();

    // The place's detail and its deal row.
    auto place = std::make_shared<CommonPoiDetailController>(placeWithDeal(), false, true);
    navigation().pushViewController(place, false);
    ui().settle(1);
    auto deals = place->commonPoiDetailView->groupPurchaseTable;
    ASSERT_TRUE(deals);
    deals->tableDelegate.lock()->didSelectRow(*deals, {0, 0});
    ui().settle(1);
    auto detail = std::dynamic_pointer_cast<GroupPurchaseViewFromPoiController>(navigation().topViewController());
    ASSERT_TRUE(detail);
    until([&] { return detail->detailView() != nullptr; });
    ASSERT_TRUE(detail->detailView());
    EXPECT_EQ(sent("2").size(), 1u);
    EXPECT_EQ(sent("16").size(), 1u);
    const std::string detailShot = testing_support::screenshotDir() + "/deal_purchase_detail.png";
    ASSERT_TRUE(ui().screenshot(detailShot));
    auto price = std::dynamic_pointer_cast<RushPurchaseView>(detail->detailView()->rushPurchaseView());
    ASSERT_TRUE(price);
    EXPECT_EQ(price->priceLabel()->text, "59");
    // The price is drawn in the skin's orange: red high, blue low somewhere across its glyphs.
    bool orange = false;
    const kit::Rect p = price->priceLabel()->convertRectTo(price->priceLabel()->bounds(), nullptr);
    for (float x = p.origin.x; x < p.maxX() && !orange; x += 1) {
        kit::Color c = ui().pixel({x, p.origin.y + p.size.height / 2});
        orange = c.r > 0.8f && c.b < 0.4f;
    }
    EXPECT_TRUE(orange) << detailShot;

    // Buy now: nobody is logged in and the deal has no fast purchase, so the login comes first.
    ASSERT_TRUE(ui().tap(*price->button()));
    ui().settle(1);
    auto login = std::dynamic_pointer_cast<UserLoginViewController>(navigation().topViewController());
    ASSERT_TRUE(login);
    login->phoneNumTextField()->becomeFirstResponder();
    ui().type(kPhone);
    login->passwordTextField()->becomeFirstResponder();
    ui().type(kPassword);
    login->loginBtnClicked();
    until([&] { return dynamic_cast<GroupPurchaseWebViewController*>(navigation().topViewController().get()); });
    auto purchase = std::dynamic_pointer_cast<GroupPurchaseWebViewController>(navigation().topViewController());
    ASSERT_TRUE(purchase);
    auto web = purchase->loadDelegate()->webView;
    until([&] { return web->webView()->url() == kBuyPage && !web->isLoading(); });
    EXPECT_EQ(web->webView()->url(), kBuyPage);
    ASSERT_EQ(sent("8").size(), 1u);
    EXPECT_TRUE(sent("8")[0].parameter("sessionid").has_value());

    // The partner's page sends the buyer to the gateway's service page and on to its cashier.
    follow(*web, ScriptedWebPages::gatewayServiceUrl(kGateway, "20261214abc"));
    EXPECT_TRUE(payment->orders.empty());
    follow(*web, ScriptedWebPages::gatewayCashierUrl(kGateway));
    ASSERT_EQ(payment->orders.size(), 1u);
    EXPECT_EQ(payment->orders[0].orderString, "ordertoken=\"20261214abc\"");
    EXPECT_EQ(payment->orders[0].appScheme, "kovramap");

    // Back to the deal, then its picture-and-text page with the buy bar.
    purchase->leftButtonItemClicked(nullptr);
    ui().settle(1);
    ASSERT_EQ(navigation().topViewController(), detail);
    detail->tuWenXiangQingClicked();
    ui().settle(1);
    auto graphic = std::dynamic_pointer_cast<GroupPurchaseGraphicDetailViewController>(navigation().topViewController());
    ASSERT_TRUE(graphic);
    until([&] { return !graphic->webView()->isLoading(); });
    EXPECT_EQ(graphic->webView()->webView()->url(), "http://partner.example/pictures/gp1");
    EXPECT_EQ(graphic->rushPurchaseView()->priceLabel()->text, "59");
    EXPECT_EQ(ui().navigationStack(),
              (std::vector<std::string>{"MapViewController", "CommonPoiDetailController",
                                        "GroupPurchaseViewFromPoiController", "GroupPurchaseGraphicDetailViewController"}));

    // The partner order list as the "more" screen opens it, and a partner without fast purchase.
    navigation().popToRootViewController(false);
    ui().settle(1);
    auto orders = std::dynamic_pointer_cast<OrderListViewController>(
        world->context->screenOpeners()->makeOrderList());
    navigation().pushViewController(orders, false);
    until([&] { return orders->orderListView() != nullptr; });
    ASSERT_TRUE(orders->orderListView());
    ui().settle(1);
    const std::string listShot = testing_support::screenshotDir() + "/deal_purchase_order_list.png";
    ASSERT_TRUE(ui().screenshot(listShot));
    auto table = orders->orderListView()->table1();
    auto row = table->cellForRow({0, 1});
    ASSERT_TRUE(row);
    // The wide logo's green at the row's left.
    kit::Rect rowFrame = row->convertRectTo(row->bounds(), nullptr);
    kit::Color logo = ui().pixel({rowFrame.origin.x + 8 + 40, rowFrame.origin.y + rowFrame.size.height / 2});
    EXPECT_GT(logo.g, 0.5f) << listShot;
    EXPECT_LT(logo.r, 0.3f) << listShot;

    table->tableDelegate.lock()->didSelectRow(*table, {0, 1});
    ui().settle(1);
    auto orderPage = std::dynamic_pointer_cast<GroupPurchaseOrderWebViewController>(navigation().topViewController());
    ASSERT_TRUE(orderPage);
    until([&] { return orderPage->webView() && orderPage->webView()->webView()->url() == "http://partner.example/meituan/orders"; });
    EXPECT_EQ(orderPage->webView()->webView()->url(), "http://partner.example/meituan/orders");
    EXPECT_EQ(sent("15", "1f72").size(), 1u);
    EXPECT_EQ(sent("8").size(), 1u) << "exactly one order";

    EXPECT_EQ(ui().navigationStack(),
              (std::vector<std::string>{"MapViewController", "OrderListViewController",
                                        "GroupPurchaseOrderWebViewController"}));
    // The detail's answers race its appearance on the network: "FEB" is put after the "FE" it
    // may come before.
    auto codes = codesWith({"SER", "FE", "FI", "ED", "MV"});
    for (size_t n = 0; n + 1 < codes.size(); ++n)
        if (codes[n] == "FEB" && codes[n + 1] == "FE") std::swap(codes[n], codes[n + 1]);
    EXPECT_EQ(codes,
              (std::vector<std::string>{// the place's deal row; the detail asks, shows and sends the buyer to log in
                                        "SER", "FEA", "FE", "FEB", "FEF", "FEK",
                                        // the login screen goes, the detail shows a moment, the purchase page comes
                                        "FE", "FEK", "FI",
                                        // back to the detail and on to the picture-and-text page
                                        "FIA", "FE", "FEM", "FEK",
                                        // the order list and a partner's order page
                                        "MV", "MVA-橙团订单", "MVC"}));
}

}  // namespace
