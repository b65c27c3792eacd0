// Buying a deal: the purchase page with its two ways of loading, the order request, the deal's
// detail screen with its buy-now gate and rows, the picture-and-text page and the buy bar.
#include <gtest/gtest.h>

#include "account/screens/user_login_view_controller.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/detail/group_purchase_view_from_poi_controller.h"
#include "channels/screens/web/group_purchase_graphic_detail_view_controller.h"
#include "channels/screens/web/group_purchase_web_view_controller.h"
#include "context/skin_config_manage.h"
#include "kit/device/url_opener.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "protocol/data_operate_request.h"
#include "search/screens/onmap/group_purchase_result_on_map_controller.h"
#include "tests/channels/deal_purchase_world.h"
#include "ui/base/phone_caller.h"
#include "ui/web/default_web_view.h"

namespace {

using namespace deal_testing;
using testing_support::DealSpec;
using testing_support::dealMap;

constexpr const char* kFastBuy = "http://partner.example/fast/gp1";

// Builds a deal with every field filled in and both isNewwest flags set, so the detail screen has
// nothing to ask for. The fast flag alone picks the purchase strategy, by setting fastBuyUrl or
// leaving it out. The shop's two phone numbers are joined by '|', and the phone row splits them.
std::shared_ptr<GroupPurchase> completeDeal(bool fast) {
    auto deal = std::make_shared<GroupPurchase>();
    deal->uuid = "gp1";
    deal->name = "双人套餐, 含饮料";
    deal->introduction = "双人套餐";
    deal->goodsId = "g 42";
    // The dataSource matches the partner id that DealPurchaseTest registers, so the purchase page
    // can find the partner's name and phone number.
    deal->dataSource = 12;
    deal->price = "88";
    deal->originalPrice = "120";
    deal->discount = "7.3折";
    if (fast) deal->fastBuyUrl = kFastBuy;
    deal->graphicDetailUrl = "http://partner.example/pictures/gp1";
    // With a single branch, the all-shops row records nothing and opens nothing.
    deal->numBranch = 1;
    deal->isNewwest = true;
    deal->groupPurchaseShop->uuid = "shop-gp1";
    deal->groupPurchaseShop->branchName = "天河店";
    deal->groupPurchaseShop->branchTel = "020-1234|020-5678";
    deal->groupPurchaseShop->location = {113.33f, 23.13f};
    deal->groupPurchaseShop->isNewwest = true;
    return deal;
}

// Adds partner 12 to the shared registry before any test body runs, so every deal from
// completeDeal finds its partner.
class DealPurchaseTest : public DealWorldTest {
protected:
    DealPurchaseTest() {
        auto corp = std::make_shared<GroupPurchaseCorp>();
        corp->corpId = 12;
        corp->name = "橙团";
        corp->tel = "02006605335";
        // The registry is keyed by the id as text, so the key is "12" and not the integer.
        world->context->groupPurchaseCorpList()->groupPurchaseCorpDic["12"] = corp;
    }
    // Lets the new page's construction work run for one settle before the page is pushed. The
    // push, not the construction, starts a common purchase's order.
    std::shared_ptr<GroupPurchaseWebViewController> openPurchase(const std::shared_ptr<GroupPurchase>& deal) {
        auto page = GroupPurchaseWebViewController::initWithGroupPurchase(deal);
        ui().settle(1);
        navigation().pushViewController(page, false);
        ui().settle(1);
        return page;
    }
    // Passes once the page's strategy has an order request and that request has stopped loading; a
    // strategy with no request yet keeps the wait going.
    bool orderAnswered(GroupPurchaseWebViewController& page) {
        return until([&] {
            const auto& request = page.loadDelegate()->purchaseUrlRequest;
            return request && !request->isLoading();
        });
    }
    // Class names of the navigation stack, root first, as the expected stacks below show.
    std::vector<std::string> stack() { return ui().navigationStack(); }
};

TEST_F(DealPurchaseTest, AFastPurchasePreloadsSilentlyAndCoversThePageWhileTheOrderIsMade) {
    // answerUrl and code are what the scripted order answer carries. fetched is the expected tail
    // of fetched addresses. coverStays says whether the cover is still in a superview after the
    // answer, and alerts is how many alerts are left.
    struct Case {
        const char* name;
        std::optional<std::string> answerUrl;
        int code;
        std::vector<std::string> fetched;
        bool coverStays;
        size_t alerts;
    };
    const std::vector<Case> cases = {
        {"the answer names the page loaded in advance", kFastBuy, 200, {kFastBuy}, false, 0},
        {"the answer names another page", "http://partner.example/pay/7", 200,
         {kFastBuy, "http://partner.example/pay/7"}, false, 0},
        {"no address in the answer", std::nullopt, 200, {kFastBuy}, false, 0},
        {"a failed order", std::nullopt, 500, {kFastBuy}, true, 1},
        {"an address that is no web page", "file:///etc/passwd", 200, {kFastBuy}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preload is made to fail first, so the test can check that a failed preload raises no
        // alert; the page is served afterwards for any later load.
        pages->fail(kFastBuy);
        script([&](Script& s) {
            s.orderUrl = c.answerUrl;
            s.orderCode = c.code;
        });
        // The server keeps every request across loop passes, so the new order is counted against
        // this baseline.
        const size_t ordersBefore = sent("8").size();
        auto page = GroupPurchaseWebViewController::initWithGroupPurchase(completeDeal(true));
        ui().settle(1);
        auto strategy = page->loadDelegate();
        ASSERT_TRUE(std::dynamic_pointer_cast<GroupPurchaseWebViewLoadDelegateFastPurchaseImp>(strategy));
        // Preloaded before the push, and its failure says nothing.
        EXPECT_EQ(pages->fetched().back(), kFastBuy);
        EXPECT_TRUE(alertMessages().empty());
        // Serves the fast page from here on, so a later load of the same address succeeds.
        pages->page(kFastBuy, "<p>fast</p>");

        // Holding the order keeps it unanswered, so the cover can be checked while the order is
        // being made.
        script([](Script& s) { s.holdOrder = true; });
        navigation().pushViewController(page, false);
        ui().settle(1);
        until([&] { return sent("8").size() == ordersBefore + 1; });
        ASSERT_TRUE(strategy->mockWebView);
        // While the order is pending, the cover sits inside the web view, and its waiting text
        // names partner 12 from the registry.
        EXPECT_EQ(strategy->mockWebView->superview(), strategy->webView.get());
        EXPECT_EQ(strategy->mockWebView->loadingView().loadLabel()->text, "正在跳转到橙团...");
        EXPECT_TRUE(strategy->webView->showErrorPrompt());
        script([](Script& s) { s.holdOrder = false; });
        // Releasing the hold lets the server answer with the case's code and address.
        orderAnswered(*page);

        std::vector<std::string> fetched = pages->fetched();
        // Keeps only the last c.fetched.size() addresses, so fetches from earlier passes don't
        // count. For example, with five fetched and two expected, the first three are erased. The
        // min keeps the erase inside a list shorter than expected.
        fetched.erase(fetched.begin(), fetched.end() - static_cast<long>(std::min(fetched.size(), c.fetched.size())));
        EXPECT_EQ(fetched, c.fetched);
        // A successful answer removes the cover. A failed order or an address with a non-web
        // scheme leaves the cover in place and raises one alert.
        EXPECT_EQ(strategy->mockWebView->superview() != nullptr, c.coverStays);
        EXPECT_EQ(ui().alerts().size(), c.alerts);
        // Alerts are dismissed and cleared, and the stack is popped to root, so the next case
        // starts from nothing.
        for (const auto& alert : ui().alerts()) alert->dismissWithClickedButtonIndex(0, false);
        world->context->alertViews()->clear();
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(DealPurchaseTest, ACommonPurchaseCreatesTheOrderFirstAndLoadsTheAnsweredPage) {
    script([](Script& s) { s.orderUrl = "http://partner.example/buy/gp1?order=9"; });
    auto page = GroupPurchaseWebViewController::initWithGroupPurchase(completeDeal(false));
    ui().settle(1);
    // Without a fast URL, nothing is preloaded and no order (data type 8) goes out before the page
    // is pushed.
    EXPECT_TRUE(pages->fetched().empty()) << "nothing before the purchase page shows";
    EXPECT_TRUE(sent("8").empty());
    navigation().pushViewController(page, false);
    ui().settle(1);
    orderAnswered(*page);
    // The answered address loads only after the order returns, so the test waits for the web
    // view's URL to become non-empty.
    until([&] { return !page->loadDelegate()->webView->webView()->url().empty(); });
    EXPECT_EQ(page->loadDelegate()->webView->webView()->url(), "http://partner.example/buy/gp1?order=9");
    // In the common strategy, the web view is placed directly in the page's view.
    EXPECT_EQ(page->loadDelegate()->webView->superview(), page->view().get());
    EXPECT_EQ(page->title(), "购买");

    // The order: data type 8, the deal's goods, name and partner URL-encoded, no flag.
    auto orders = sent("8");
    ASSERT_EQ(orders.size(), 1u);
    // The goods id's space appears as %20 and the name's comma as %2C, so each field is
    // percent-encoded before the pairs are joined with commas.
    EXPECT_EQ(orders[0].parameter("entity"),
              "04:g%2042,03:%E5%8F%8C%E4%BA%BA%E5%A5%97%E9%A4%90%2C%20%E5%90%AB%E9%A5%AE%E6%96%99,0b:12,0c:1");
    EXPECT_EQ(orders[0].parameter("flag"), std::nullopt);
    EXPECT_EQ(orders[0].parameter("op"), "c");
    // Exactly one event code starting with "FI" is recorded for this purchase.
    EXPECT_EQ(codesWith({"FI"}), std::vector<std::string>{"FI"});
}

TEST_F(DealPurchaseTest, OnePurchasePageSendsOneOrderHoweverOftenItAppears) {
    script([](Script& s) { s.orderUrl = "http://partner.example/buy/gp1"; });
    auto page = openPurchase(completeDeal(false));
    orderAnswered(*page);
    // Back on it from a screen above it.
    navigation().pushViewController(std::make_shared<BaseViewController>(), false);
    ui().settle(1);
    navigation().popViewController(false);
    ui().settle(1);
    // Appearing again after the screen above it is popped does not resend the order: both the
    // server and the strategy count one.
    EXPECT_EQ(sent("8").size(), 1u);
    EXPECT_EQ(page->loadDelegate()->ordersSent(), 1);
}

TEST_F(DealPurchaseTest, TheLoginRouteAfterASessionAlertSendsExactlyOneOrder) {
    // Logged in elsewhere: the alert offers to log in again now.
    script([](Script& s) { s.orderCode = 301; });
    // The script refuses the first order with 301. It is then switched to success before the
    // alert's second button is tapped, so only the order after the login succeeds.
    auto page = openPurchase(completeDeal(false));
    orderAnswered(*page);
    ASSERT_EQ(ui().alerts().size(), 1u);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{world->context->text("logInAtTheSameTime")});
    script([](Script& s) {
        s.orderCode = 200;
        s.orderUrl = "http://partner.example/buy/gp1";
    });
    ASSERT_TRUE(ui().tapAlertButton(1));
    ui().settle(1);
    auto login = std::dynamic_pointer_cast<UserLoginViewController>(navigation().topViewController());
    ASSERT_TRUE(login && login->loginViewAction);
    logIn();
    // Calling the login action after logIn has set session S7 stands in for a finished login. The
    // page must come back to the top and resend the order once.
    login->loginViewAction(std::string());
    ui().settle(1);
    orderAnswered(*page);
    ui().settle(1);
    EXPECT_EQ(navigation().topViewController(), page);
    EXPECT_EQ(sent("8").size(), 2u) << "the refused one and one after the login";
    // The resent order carries the session set by logIn.
    EXPECT_EQ(sent("8").back().parameter("sessionid"), "S7");
}

TEST_F(DealPurchaseTest, LeavingWhileTheOrderIsMadeCancelsItSilently) {
    script([](Script& s) { s.holdOrder = true; });
    auto page = openPurchase(completeDeal(false));
    // Waits until the server is holding the order, so the back tap lands while the request is
    // still in flight.
    until([&] { return heldOrders() == 1; });
    page->leftButtonItemClicked(nullptr);
    ui().settle(1);
    script([](Script& s) { s.holdOrder = false; });
    ui().settle(1);
    EXPECT_TRUE(ui().alerts().empty());
    // When the held answer arrives after leaving, it raises no alert and the request is no longer
    // loading. The events record FI and then FIA.
    EXPECT_FALSE(page->loadDelegate()->purchaseUrlRequest->isLoading());
    EXPECT_EQ(codesWith({"FI"}), (std::vector<std::string>{"FI", "FIA"}));
}

TEST_F(DealPurchaseTest, APartnerMissingFromTheRegistryGivesNoWaitingTextAndARefresh) {
    auto deal = completeDeal(false);
    // No registry entry exists for partner 77.
    deal->dataSource = 77;
    const size_t before = sent("15").size();
    auto page = GroupPurchaseWebViewController::initWithGroupPurchase(deal);
    // Checked right after construction: with no partner, there is no waiting text.
    EXPECT_EQ(page->loadDelegate()->getLoadingText(), std::nullopt);
    // The missing partner makes the page ask again for the partner list (data type 15), exactly
    // once.
    until([&] { return sent("15").size() > before; });
    EXPECT_EQ(sent("15").size(), before + 1);
}

// ---- the deal's detail ----

class DealDetailTest : public DealPurchaseTest {
protected:
    // Waits until requestCount falls to zero, so the detail view is either built or given up
    // before any assertion.
    std::shared_ptr<GroupPurchaseViewFromPoiController> openDetail(const std::shared_ptr<GroupPurchase>& deal) {
        auto screen = std::make_shared<GroupPurchaseViewFromPoiController>(deal);
        navigation().pushViewController(screen, false);
        ui().settle(1);
        until([&] { return screen->requestCount() == 0; });
        return screen;
    }
};

TEST_F(DealDetailTest, BuyNowOpensThePurchasePageOrTheLoginFirst) {
    struct Case {
        bool loggedIn, fast;
        const char* top;
    };
    // Only a logged-out user buying a deal without fast purchase is sent to the login screen. A
    // fast deal goes straight to the purchase page whether logged in or not.
    for (const Case c : {Case{true, false, "GroupPurchaseWebViewController"},
                         Case{false, true, "GroupPurchaseWebViewController"},
                         Case{true, true, "GroupPurchaseWebViewController"},
                         Case{false, false, "UserLoginViewController"}}) {
        SCOPED_TRACE(std::to_string(c.loggedIn) + std::to_string(c.fast));
        // An empty optional clears the session, which leaves the user logged out.
        world->context->userInfo()->setSessionId(c.loggedIn ? std::optional<std::string>("S7") : std::nullopt);
        auto screen = openDetail(completeDeal(c.fast));
        ASSERT_TRUE(screen->detailView());
        screen->rushPurchaseBtnClicked();
        ui().settle(1);
        EXPECT_EQ(navigation().topViewController()->className(), c.top);
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    // After a login with a nickname, the login screen goes without animation and the
    // purchase page comes.
    world->context->userInfo()->setSessionId(std::nullopt);
    // The same logged-out common deal is used again, this time with the login completed, to check
    // the order of screens that follows.
    auto screen = openDetail(completeDeal(false));
    screen->rushPurchaseBtnClicked();
    ui().settle(1);
    auto login = std::dynamic_pointer_cast<UserLoginViewController>(navigation().topViewController());
    ASSERT_TRUE(login);
    logIn();
    login->loginViewAction(std::string());
    ui().settle(1);
    // After the login, no login screen is left between the detail and the purchase page.
    EXPECT_EQ(stack(), (std::vector<std::string>{"MapViewController", "GroupPurchaseViewFromPoiController",
                                                 "GroupPurchaseWebViewController"}));
    // The page pushed after the login is the one the detail keeps as webController.
    EXPECT_EQ(navigation().topViewController(), screen->webController());
}

TEST_F(DealDetailTest, AnIncompleteDealAndShopAreAskedWithTheirFieldsAndPictures) {
    auto deal = completeDeal(true);
    // Clearing both isNewwest flags makes the detail ask for the deal (data type 2) and the shop
    // (data type 16) before it builds its view.
    deal->isNewwest = false;
    deal->groupPurchaseShop->isNewwest = false;
    DealSpec spec;
    spec.extra = {{37, XValue::text(kFastBuy)}, {34, XValue::text("g 42")}};
    script([&](Script& s) {
        s.deal = dealMap(spec);
        s.shop = XValue::map({{80, XValue::text("shop-gp1")}, {88, XValue::text("天河店")},
                              {89, XValue::text("020-1234")}});
    });
    auto screen = openDetail(deal);
    ASSERT_TRUE(screen->detailView());
    auto deals = sent("2"), shops = sent("16");
    ASSERT_EQ(deals.size(), 1u);
    ASSERT_EQ(shops.size(), 1u);
    // nf and pic are the exact field and picture lists the detail asks for, and dataid names the
    // deal by its uuid.
    EXPECT_EQ(deals[0].parameter("nf"), "0205090a0d0f15161718191d141e01212224252600200b0c101f");
    EXPECT_EQ(deals[0].parameter("pic"), "14:640_390_[0];1e:550_0_[0]");
    EXPECT_EQ(deals[0].parameter("dataid"), "gp1");
    EXPECT_EQ(shops[0].parameter("nf"), "50515253545558595a5b5657");
    EXPECT_EQ(shops[0].parameter("dataid"), "shop-gp1");
    // Merging the answers marks both the deal and the shop complete.
    EXPECT_TRUE(deal->isNewwest && deal->groupPurchaseShop->isNewwest);
    EXPECT_TRUE(codesWith({"FEB"}).size() == 1);
}

TEST_F(DealDetailTest, ACompleteDealAsksNothingAndAFailedAnswerAlertsOnceBothAreIn) {
    auto screen = openDetail(completeDeal(false));
    EXPECT_TRUE(screen->detailView());
    // A complete deal builds its view without sending either request.
    EXPECT_TRUE(sent("2").empty() && sent("16").empty());

    navigation().popToRootViewController(false);
    ui().settle(1);
    struct Case {
        int dealCode, shopCode;
        size_t alerts;
        bool page;
    };
    // The cases are: the deal fails, the shop fails, and both succeed. Any failure gives one alert
    // and no detail view.
    for (const Case c : {Case{500, 200, 1, false}, Case{200, 500, 1, false}, Case{200, 200, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.dealCode) + "/" + std::to_string(c.shopCode));
        script([&](Script& s) {
            s.deal = dealMap(DealSpec{});
            s.dealCode = c.dealCode;
            s.shop = XValue::map({{80, XValue::text("shop-gp1")}});
            s.shopCode = c.shopCode;
        });
        auto deal = completeDeal(false);
        deal->isNewwest = false;
        deal->groupPurchaseShop->isNewwest = false;
        auto detail = openDetail(deal);
        // The extra settle lets the second of the two answers arrive before the alert count is
        // read.
        ui().settle(1);
        // Whichever answer comes last, a failure raises its one alert and builds no page.
        EXPECT_EQ(ui().alerts().size(), c.alerts);
        EXPECT_EQ(detail->detailView() != nullptr, c.page);
        for (const auto& alert : ui().alerts()) alert->dismissWithClickedButtonIndex(0, false);
        world->context->alertViews()->clear();
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(DealDetailTest, RowsCallThePartnerAndTheShopAndTheMapShowsTheShop) {
    auto screen = openDetail(completeDeal(false));
    auto caller = world->context->phoneCaller();
    // In this world, the phone caller's URL opener records what it opens, so dialled numbers can
    // be read back.
    auto opener = std::dynamic_pointer_cast<kit::RecordingUrlOpener>(caller->urlOpener);
    ASSERT_TRUE(opener);
    // The partner's one number is dialled at once; the shop's numbers are offered.
    screen->serviceTelTableItemClicked();
    ui().settle(1);
    // The partner row dials the registry's single number at once, as a tel: address.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"tel:02006605335"});
    screen->telTableItemClicked(0);
    ui().settle(1);
    // The shop row offers branchTel split at '|' rather than dialling.
    EXPECT_EQ(caller->numberArray(), (std::vector<std::string>{"020-1234", "020-5678"}));
    // Each sheet is dismissed with its last button, so no sheet is left for later steps.
    for (const auto& sheet : ui().sheets()) sheet->dismissWithClickedButtonIndex(sheet->numberOfButtons() - 1, false);
    screen->allShopTableItemClicked();  // one branch: nothing
    screen->rightButtonItemClicked(nullptr);
    ui().settle(1);
    EXPECT_EQ(navigation().topViewController()->className(), "GroupPurchaseResultOnMapController");
    // FEI is missing because the single-branch shop row records nothing.
    EXPECT_EQ(codesWith({"FEJ", "FEH", "FEI", "FEE"}), (std::vector<std::string>{"FEJ", "FEH", "FEE"}));
}

TEST_F(DealDetailTest, ADetailOpenedFromTheShopMapReplacesThePlacesDealInsteadOfStackingOnIt) {
    auto screen = openDetail(completeDeal(false));
    screen->rightButtonItemClicked(nullptr);
    ui().settle(1);
    auto map = std::dynamic_pointer_cast<GroupPurchaseResultOnMapController>(navigation().topViewController());
    ASSERT_TRUE(map);
    // Opening a deal from the map replaces both the map and the detail, leaving only the root map
    // screen below the new deal screen.
    map->showDetailClicked(0);
    ui().settle(1);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MapViewController", "GroupPurchaseViewController"}));
}

TEST_F(DealDetailTest, ThePictureAndTextPageShowsOnlyItsPageAboveTheBuyBar) {
    auto screen = openDetail(completeDeal(false));
    screen->tuWenXiangQingClicked();
    ui().settle(1);
    auto* graphic = topAs<GroupPurchaseGraphicDetailViewController>();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->title(), "图文详情");
    const float h = world->context->screenHeight();
    // The bar is 44 high and starts one point below the web view, whose height is the screen
    // height minus 90. With h = 480, the web view ends at 390 and the bar covers 391 to 435.
    EXPECT_EQ(graphic->webView()->frame(), (kit::Rect{0, 0, 320, h - 90}));
    EXPECT_EQ(graphic->rushPurchaseView()->frame(), (kit::Rect{0, h - 89, 320, 44}));
    auto web = graphic->webView()->webView();
    EXPECT_EQ(web->url(), "http://partner.example/pictures/gp1");
    // Following a link leaves the page on its own address.
    web->followLink("http://partner.example/elsewhere");
    ui().settle(1);
    EXPECT_EQ(web->url(), "http://partner.example/pictures/gp1");
    // Buying from here goes through the login for a deal without fast purchase.
    ASSERT_TRUE(ui().tap(*graphic->rushPurchaseView()->button()));
    ui().settle(1);
    // This deal has no fast URL, so tapping the bar's button opens the login screen.
    EXPECT_EQ(navigation().topViewController()->className(), "UserLoginViewController");
    EXPECT_EQ(codesWith({"FEM", "FEF"}), (std::vector<std::string>{"FEM", "FEF"}));
}

// ---- the buy bar ----

struct Prices : RushPurchaseViewDataSource {
    // Serves the bar a fixed discount and original price around the price under test.
    std::string price;
    std::optional<std::string> currentPrice() override { return price; }
    std::optional<std::string> discount() override { return "7.3折"; }
    std::optional<std::string> orginalPrice() override { return "120"; }
};

TEST_F(DealPurchaseTest, TheBuyBarPlacesItsPartsFromThePrice) {
    float previousRight = 0;
    // Longer prices make the price label wider, so every other part moves right with its right
    // edge.
    for (const std::string price : {"8", "88", "1888"}) {
        SCOPED_TRACE(price);
        auto prices = std::make_shared<Prices>();
        prices->price = price;
        auto bar = RushPurchaseView::initWithFrame({0, 0, 320, 44}, prices, {});
        const kit::Rect p = bar->priceLabel()->frame();
        EXPECT_EQ(bar->priceLabel()->font.size, 30);
        EXPECT_TRUE(bar->priceLabel()->font.bold);
        EXPECT_EQ(bar->priceLabel()->textColor, world->context->skin()->findOrangeColor());
        EXPECT_FLOAT_EQ(p.origin.x, 8);
        EXPECT_FLOAT_EQ(p.origin.y, (44 - p.size.height) / 2);
        EXPECT_FLOAT_EQ(bar->yuanLabel()->frame().origin.x, p.maxX());
        // The yuan label starts at the price's right edge, and its bottom sits 4 above the price's
        // bottom. The discount and original price labels start 22 right of the price.
        EXPECT_FLOAT_EQ(bar->yuanLabel()->frame().maxY(), p.maxY() - 4);
        EXPECT_EQ(bar->yuanLabel()->text, "元");
        EXPECT_FLOAT_EQ(bar->discountLabel()->frame().origin.x, p.maxX() + 22);
        EXPECT_FLOAT_EQ(bar->discountLabel()->frame().origin.y, p.origin.y + 4);
        EXPECT_FLOAT_EQ(bar->originPriceLabel()->frame().origin.x, p.maxX() + 22);
        EXPECT_FLOAT_EQ(bar->originPriceLabel()->frame().maxY(), p.maxY() - 4);
        EXPECT_EQ(bar->originPriceLabel()->className(), "StrikeThroughLabel");
        EXPECT_GT(p.maxX(), previousRight);
        previousRight = p.maxX();
        // The button's right edge is kept 8 from the bar's edge, at 312.
        EXPECT_FLOAT_EQ(bar->button()->frame().maxX(), 320 - 8);
        EXPECT_FLOAT_EQ(bar->button()->frame().origin.y, 0);
    }
}

}  // namespace
