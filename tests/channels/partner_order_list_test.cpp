// The partner order list: its rows and hotel entry, the ways a partner row opens the partner's
// order page (at once, after a login, after asking the server for the address) and its failures.
#include <gtest/gtest.h>

#include "account/screens/user_login_view_controller.h"
#include "channels/records/group_purchase_corp.h"
#include "channels/requests/group_purchase_corp_request.h"
#include "channels/screens/orders/group_purchase_order_web_view_controller.h"
#include "channels/screens/orders/order_list_view_controller.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "tests/channels/deal_purchase_world.h"
#include "ui/base/screen_openers.h"
#include "ui/lists/cell_table_view.h"
#include "ui/web/default_web_view.h"

namespace {

using namespace deal_testing;

std::vector<uint8_t> logoPng(float width, float height) {
    kit::ImageContext bitmap({width, height}, 1, true);
    bitmap.context().setFillColor(kit::Color{0.9f, 0.2f, 0.1f, 1});
    bitmap.context().fillRect(kit::Rect(0, 0, width, height));
    return bitmap.image()->pngData();
}

class PartnerOrderListTest : public DealWorldTest {
protected:
    std::shared_ptr<OrderListViewController> open(bool hotelEntry) {
        // The "more" screen's way in has the hotel entry; the deal list's has none.
        std::shared_ptr<OrderListViewController> screen;
        if (hotelEntry) {
            screen = std::dynamic_pointer_cast<OrderListViewController>(world->context->screenOpeners()->makeOrderList());
        } else {
            screen = std::make_shared<OrderListViewController>();
        }
        navigation().pushViewController(screen, false);
        until([&] { return screen->orderListView() || !ui().alerts().empty(); });
        return screen;
    }
    // Taps the row of the partner table (0 is the header).
    void tapPartnerRow(OrderListViewController& screen, int row) {
        auto table = screen.orderListView()->table1();
        table->tableDelegate.lock()->didSelectRow(*table, {0, row});
        ui().settle(1);
    }
};

TEST_F(PartnerOrderListTest, RowsShowEachPartnerWithItsLogoAndTheHotelEntryOnlyWhenAsked) {
    script([](Script& s) {
        s.partners = {PartnerSpec{12, "橙团", "橙团团购订单", {}, {}, false, logoPng(160, 60)},
                      PartnerSpec{15, "青禾", "青禾订单", {}, {}, true, std::nullopt},
                      PartnerSpec{16, "集乐", "集乐订单", {}, {}, false, std::vector<uint8_t>{1, 2, 3}}};
    });
    struct Case {
        bool hotelEntry;
        bool hotelBlock;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.hotelEntry);
        auto screen = open(c.hotelEntry);
        ASSERT_TRUE(screen->orderListView());
        EXPECT_EQ(screen->title(), "订单查询");
        EXPECT_EQ(screen->corpsRequest()->nf, "1f7078727374757677");
        auto& list = *screen->orderListView();
        EXPECT_EQ(list.table1()->numberOfRows(0), 4);  // header and three partners
        EXPECT_EQ(list.secondBlock() != nullptr, c.hotelBlock);
        EXPECT_EQ(list.contentSize().height, list.bounds().size.height + 1);
        EXPECT_EQ(list.firstBlock()->frame().origin.y, 9);
        if (c.hotelBlock) { EXPECT_EQ(list.secondBlock()->frame().origin.y, list.firstBlock()->frame().maxY() + 9); }
        // The wide logo at half its pixel size; the skin image named by the id without one;
        // nothing for bytes that are no picture.
        auto wide = screen->getLongLogoEntryTitleIndex(0);
        ASSERT_TRUE(wide);
        EXPECT_EQ(wide->size(), (kit::Size{80, 30}));
        EXPECT_EQ(screen->getLongLogoEntryTitleIndex(1) != nullptr, world->context->image("15") != nullptr);
        EXPECT_EQ(screen->getLongLogoEntryTitleIndex(2), nullptr);
        EXPECT_EQ(screen->getGroupPurchaseCorpEntryTitleIndex(1), "青禾订单");
        EXPECT_EQ(screen->getGroupPurchaseCorpEntryTitleIndex(3), std::nullopt);
        navigation().popViewController(false);
        ui().settle(1);
    }
    EXPECT_EQ(codesWith({"MV"}), (std::vector<std::string>{"MV", "MVC", "MV", "MVC"}));
}

TEST_F(PartnerOrderListTest, NoPartnersLeavesTheHeaderAndTheHeaderTapDoesNothing) {
    auto screen = open(true);
    ASSERT_TRUE(screen->orderListView());
    EXPECT_EQ(screen->orderListView()->table1()->numberOfRows(0), 1);
    EXPECT_TRUE(screen->orderListView()->secondBlock());
    const size_t depth = navigation().viewControllers().size();
    tapPartnerRow(*screen, 0);
    EXPECT_EQ(navigation().viewControllers().size(), depth);
    EXPECT_TRUE(codesWith({"MVA"}).empty());
}

TEST_F(PartnerOrderListTest, AFastPartnerOpensItsOrderPageAtOnce) {
    script([](Script& s) {
        s.partners = {PartnerSpec{15, "青禾", "青禾订单", "http://partner.example/orders", {}, true}};
    });
    auto screen = open(false);
    const size_t partnerRequests = sent("15").size();
    tapPartnerRow(*screen, 1);
    auto* page = topAs<GroupPurchaseOrderWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "青禾订单");
    ASSERT_TRUE(page->webView());
    EXPECT_EQ(page->webView()->webView()->url(), "http://partner.example/orders");
    EXPECT_EQ(sent("15").size(), partnerRequests) << "no further request";
    EXPECT_EQ(codesWith({"MVA"}), std::vector<std::string>{"MVA-青禾订单"});
}

TEST_F(PartnerOrderListTest, AUnitedLoginPartnerAsksForLoginThenForItsAddressWithTheSession) {
    script([](Script& s) {
        s.partners = {PartnerSpec{12, "橙团", "橙团订单"}, PartnerSpec{15, "青禾", "青禾订单", {}, {}, true},
                      PartnerSpec{16, "集乐", "集乐订单"}};
        s.orderPages = {{12, "http://partner.example/meituan/orders"}};
    });
    auto screen = open(false);
    tapPartnerRow(*screen, 1);
    ASSERT_EQ(navigation().topViewController()->className(), "UserLoginViewController");
    auto login = std::dynamic_pointer_cast<UserLoginViewController>(navigation().topViewController());
    ASSERT_TRUE(login && login->loginViewAction);
    // A login of a user with a nickname hands back with an empty text.
    logIn("S7");
    login->loginViewAction(std::string());
    until([&] {
        auto* page = topAs<GroupPurchaseOrderWebViewController>();
        return page && page->webView() && !page->webView()->webView()->url().empty();
    });
    auto* page = topAs<GroupPurchaseOrderWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(navigation().viewControllers().size(), 3u) << "the login screen is gone";
    auto asked = sent("15", "1f72");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].parameter("ids"), "12_16");
    EXPECT_EQ(asked[0].parameter("sessionid"), "S7");
    EXPECT_EQ(page->webView()->webView()->url(), "http://partner.example/meituan/orders");
    // The address stays with the list's partner: a second visit asks nothing.
    navigation().popViewController(false);
    ui().settle(1);
    tapPartnerRow(*screen, 1);
    EXPECT_EQ(sent("15", "1f72").size(), 1u);
    ASSERT_TRUE(topAs<GroupPurchaseOrderWebViewController>());
    EXPECT_EQ(topAs<GroupPurchaseOrderWebViewController>()->webView()->webView()->url(),
              "http://partner.example/meituan/orders");
}

TEST_F(PartnerOrderListTest, AnAnswerWithoutTheAddressKeepsWaitingAndAFailureAlerts) {
    script([](Script& s) {
        s.partners = {PartnerSpec{12, "橙团", "橙团订单"}};
        s.orderPages = {{99, "http://partner.example/other"}};
    });
    logIn();
    auto screen = open(false);
    tapPartnerRow(*screen, 1);
    auto* page = topAs<GroupPurchaseOrderWebViewController>();
    ASSERT_TRUE(page);
    until([&] { return page->corpsRequest() && !page->corpsRequest()->isLoading(); });
    EXPECT_EQ(sent("15", "1f72").size(), 1u);
    EXPECT_TRUE(page->webView()->loadingView().isLoading());
    EXPECT_EQ(page->webView()->loadingView().loadLabel()->text, "正在跳转到橙团...");
    EXPECT_TRUE(alertMessages().empty());

    script([](Script& s) { s.orderPagesCode = 500; });
    page->requestNeedUnionLoginCorpUrl();
    until([&] { return !ui().alerts().empty(); });
    EXPECT_EQ(alertMessages().size(), 1u);
}

TEST_F(PartnerOrderListTest, OrderAddressesThatAreNoWebPagesAreRefused) {
    for (const std::string address : {"file:///etc/passwd", "javascript:alert(1)", "tel:123", "partner.example/x"}) {
        SCOPED_TRACE(address);
        script([&](Script& s) { s.partners = {PartnerSpec{15, "青禾", "青禾订单", address, {}, true}}; });
        auto screen = open(false);
        tapPartnerRow(*screen, 1);
        auto* page = topAs<GroupPurchaseOrderWebViewController>();
        ASSERT_TRUE(page);
        EXPECT_TRUE(!page->webView() || page->webView()->webView()->url().empty());
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"网络连接出错，请检查网络设置"});
        for (const auto& alert : ui().alerts()) alert->dismissWithClickedButtonIndex(0, false);
        world->context->alertViews()->clear();
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    EXPECT_TRUE(pages->fetched().empty());
}

TEST_F(PartnerOrderListTest, AFailedPartnerAnswerShowsTheNoticeAndTheAlertButNoList) {
    script([](Script& s) { s.partnersCode = 500; });
    auto screen = open(true);
    EXPECT_FALSE(screen->orderListView());
    EXPECT_EQ(alertMessages().size(), 1u);
}

TEST_F(PartnerOrderListTest, TheHotelEntryOpensTheHotelOrders) {
    auto screen = open(true);
    ASSERT_TRUE(screen->orderListView());
    auto table = screen->orderListView()->table2();
    table->tableDelegate.lock()->didSelectRow(*table, {0, 0});
    ui().settle(1);
    EXPECT_EQ(navigation().topViewController()->className(), "HotelOrderListController");
    EXPECT_EQ(codesWith({"MVB"}), std::vector<std::string>{"MVB"});
}

}  // namespace
