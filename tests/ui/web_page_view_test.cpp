// The application's web page view: payment hand-off, failure alerts, the address lock, the bar
// and the loading indicator, and the plain screen around it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/services/payment_kit.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/scripted_web_pages.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "ui/web/default_web_view.h"
#include "ui/web/web_view_controller.h"

using testing_support::ScriptedWebPages;

namespace {

// The default gateway host; a configured host replaces it, as the last two payment cases show.
constexpr const char* kGateway = "wappaygw.alipay.com";

// A context over a driven window, scripted pages in place of the network and a payment kit
// that records what it is handed.
struct WebWorld {
    // Order of set-up: scripted pages and the recording payment kit go in as outside kits, paths
    // point at a temporary documents folder and the source resources, then the context is built
    // without map or screens, with callbacks that collect record codes and return paymentSwitch,
    // and a navigation stack becomes the window's root.
    explicit WebWorld(std::optional<std::string> paymentSwitch = "on", kit::DeviceProfile profile = {},
                      std::map<std::string, std::string> settings = {})
        : ui(profile) {
        // Every followed address gets a page, so loads fail only where a test asks.
        pages->answerEveryAddress = true;
        kit::OutsideKits kits;
        kits.webFetcher = pages;
        kits.payment = payment;
        standIns.emplace(kits);
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = std::move(settings);
        o.callbacks.addRecord = [this](const std::string& code) { codes.push_back(code); };
        // Captured by value; std::nullopt is the case with no bootstrap answer.
        o.callbacks.alixPaySwitch = [paymentSwitch] { return paymentSwitch; };
        // Loopback hosts are added after the test's own settings are moved in, so both reach the
        // context.
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        stack = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        ui.setRoot(stack);
    }
    // The context goes first, while the paths still point at the temporary folder, and only then
    // are the paths reset.
    ~WebWorld() {
        context.reset();
        kit::Paths::reset();
    }
    // The message of every alert in the window, in order.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> out;
        for (const auto& alert : ui.alerts()) out.push_back(alert->message());
        return out;
    }

    testing_support::TempDir docs;
    testing_support::UiDriver ui;
    std::shared_ptr<ScriptedWebPages> pages = std::make_shared<ScriptedWebPages>();
    std::shared_ptr<kit::RecordingPaymentKit> payment = std::make_shared<kit::RecordingPaymentKit>();
    // Emplaced in the constructor once kits holds the scripted pages and the payment kit.
    std::optional<AppDelegate::StandIns> standIns;
    std::vector<std::string> codes;
    std::unique_ptr<KovraMapInit> context;
    std::shared_ptr<kit::NavigationController> stack;
};

// Service and cashier addresses on the given host, the default gateway unless another is passed.
std::string service(const std::string& token, const std::string& host = kGateway) {
    return ScriptedWebPages::gatewayServiceUrl(host, token);
}
std::string cashier(const std::string& host = kGateway) { return ScriptedWebPages::gatewayCashierUrl(host); }

// One payment scenario: addresses are followed in order from the partner page, and expectedOrder
// is the order string the kit must get, or none.
struct PaymentCase {
    const char* name;
    std::vector<std::string> addresses;  // followed one after the other from a partner page
    std::optional<std::string> expectedOrder;
    std::optional<std::string> paymentSwitch = "on";
    kit::DeviceProfile profile = {};
    std::map<std::string, std::string> settings = {};
};

// A 768 × 1024 tablet on the given system version.
kit::DeviceProfile pad(const char* version) {
    kit::DeviceProfile p;
    p.screenSize = {768, 1024};
    p.idiom = kit::DeviceIdiom::Pad;
    p.systemVersion = version;
    return p;
}

// The cases pin these rules: a token reaches the kit only when the cashier or confirm-login page
// is the very next address after the service page, the switch is on, the host equals the gateway
// apart from case, the scheme is http, the service path is exact, the token markers are present,
// and the token is non-empty with no quote, line break or control character. A system 7 tablet
// gets nothing while 6.1 does, and a configured host replaces the default.
TEST(WebPageView, HandsTheOrderTokenToThePaymentKitOnlyRightAfterTheServicePage) {
    const std::string confirm = "http://wappaygw.alipay.com/cashier/wapcashier_confirm_login.htm";
    const std::vector<PaymentCase> cases = {
        {"service then cashier login", {service("T20261214"), cashier()}, "ordertoken=\"T20261214\""},
        {"service then confirm login", {service("abc"), confirm}, "ordertoken=\"abc\""},
        {"host in capitals", {service("abc", "WAPPAYGW.Alipay.com"), cashier()}, "ordertoken=\"abc\""},
        {"service, another page, cashier", {service("abc"), "http://partner.example/pay", cashier()}, {}},
        {"cashier alone", {cashier()}, {}},
        {"switch off", {service("abc"), cashier()}, {}, "off"},
        {"no bootstrap answer", {service("abc"), cashier()}, {}, std::nullopt},
        {"tablet on system 7", {service("abc"), cashier()}, {}, "on", pad("7.0")},
        {"tablet on system 6", {service("abc"), cashier()}, "ordertoken=\"abc\"", "on", pad("6.1")},
        {"markers missing",
         {"http://wappaygw.alipay.com/service/rest.htm?req_data=abc", cashier()}, {}},
        {"empty token", {service(""), cashier()}, {}},
        {"lookalike host", {service("abc", "wappaygw.alipay.com.evil.example"), cashier()}, {}},
        {"lookalike cashier", {service("abc"), cashier("wappaygw.alipay.com.evil.example")}, {}},
        {"gateway over https", {"https" + service("abc").substr(4), cashier()}, {}},
        {"gateway in the user part",
         {"http://wappaygw.alipay.com@evil.example/service/rest.htm?x=%3Crequest_token%3Eabc%3C%2Frequest_token%3E",
          cashier()},
         {}},
        {"service path as a prefix", {"http://wappaygw.alipay.com/service/rest.htm.evil?x=<request_token>abc</request_token>",
                                      cashier()}, {}},
        {"token holding a quote", {service("ab%22c"), cashier()}, {}},
        {"token holding a line break", {service("ab%0Ac"), cashier()}, {}},
        {"token holding a control character", {service("ab%01c"), cashier()}, {}},
        {"configured gateway", {service("abc", "127.0.0.1:8091"), cashier("127.0.0.1:8091")}, "ordertoken=\"abc\"",
         "on", {}, {{DefaultWebView::kPaymentGatewayHostKey, "127.0.0.1:8091"}}},
        {"default gateway once another is configured", {service("abc"), cashier()}, {}, "on", {},
         {{DefaultWebView::kPaymentGatewayHostKey, "127.0.0.1:8091"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebWorld world(c.paymentSwitch, c.profile, c.settings);
        // The view starts on a partner page, so the service page is always a followed address.
        auto view = DefaultWebView::createWithUrl("http://partner.example/buy", std::nullopt);
        world.ui.settle();
        for (const auto& address : c.addresses) {
            view->webView()->followLink(address);
            world.ui.settle();
        }
        // The gateway's pages load in the view whether or not the kit took over.
        EXPECT_EQ(view->webView()->url(), c.addresses.back());
        if (c.expectedOrder) {
            ASSERT_EQ(world.payment->orders.size(), 1u);
            // The kit gets ordertoken="<token>" with the kovramap scheme: service("abc") then the
            // cashier gives ordertoken="abc".
            EXPECT_EQ(world.payment->orders[0].orderString, *c.expectedOrder);
            EXPECT_EQ(world.payment->orders[0].appScheme, "kovramap");
        } else {
            // Every other case must leave the kit untouched, not hand it an empty order.
            EXPECT_TRUE(world.payment->orders.empty());
        }
    }
}

// Without the payment application (a computer has none) the order stays with the gateway,
// whose cashier goes on in the page, and nothing claims it was handed over.
TEST(WebPageView, WithoutThePaymentApplicationTheGatewaysCashierGoesOnInThePage) {
    WebWorld world;
    // The kit reports the payment application as not installed.
    world.payment->installed = false;
    auto view = DefaultWebView::createWithUrl("http://partner.example/buy", std::nullopt);
    world.ui.settle();
    for (const auto& address : {service("T20261214"), cashier()}) {
        view->webView()->followLink(address);
        world.ui.settle();
    }
    // Nothing is handed over, the cashier page stays loaded and finished, and no alert appears.
    EXPECT_TRUE(world.payment->orders.empty());
    EXPECT_EQ(view->webView()->url(), cashier());
    EXPECT_FALSE(view->webView()->isLoading());
    EXPECT_TRUE(world.alertMessages().empty());
}

TEST(WebPageView, TheServicePageStartsTheCountOverAndDropsAnEarlierToken) {
    WebWorld world;
    auto view = DefaultWebView::createWithFrame({0, 0, 320, 400});
    // Requesting the service page stores its order string and sets the count to 1.
    view->requestUrl(service("first"));
    world.ui.settle();
    EXPECT_EQ(view->paymentOrderString(), "ordertoken=\"first\"");
    EXPECT_EQ(view->paymentAddressCounter(), 1);
    // Each further address adds 1 to the count.
    view->webView()->followLink("http://partner.example/a");
    world.ui.settle();
    EXPECT_EQ(view->paymentAddressCounter(), 2);
    // A service page with an empty token clears the order string and starts the count again at 1.
    view->webView()->followLink(service(""));
    world.ui.settle();
    EXPECT_EQ(view->paymentOrderString(), "");
    EXPECT_EQ(view->paymentAddressCounter(), 1);
    // Without a token the cashier page hands nothing over and counts as another address.
    view->webView()->followLink(cashier());
    world.ui.settle();
    EXPECT_EQ(view->paymentAddressCounter(), 2);
    EXPECT_TRUE(world.payment->orders.empty());
}

// For each code and prompt setting the failure callback must stop the indicator, and the context's
// alert list must match the alerts shown.
TEST(WebPageView, LoadFailuresPromptByCodeOnlyWhilePromptsAreOn) {
    struct Case {
        int code;
        bool prompts;
        std::vector<std::string> alerts;
    };
    const std::vector<Case> cases = {
        {kit::WebError::kCancelled, true, {}},
        {DefaultWebView::kUntrustedCertificate, true, {"数据获取失败"}},
        {kit::WebError::kCannotConnect, true, {"网络连接出错，请检查网络设置"}},
        {kit::WebError::kTimedOut, true, {"网络连接出错，请检查网络设置"}},
        {DefaultWebView::kUntrustedCertificate, false, {}},
        {kit::WebError::kCannotConnect, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.prompts ? " prompted" : " silent"));
        WebWorld world;
        auto view = DefaultWebView::createWithDefaultFrame();
        view->setShowErrorPrompt(c.prompts);
        // Shown first, so the failure can be seen to stop it.
        view->showLoadingView();
        // Cancelled loads stay silent; an untrusted certificate gets the data message,
        // cannot-connect and time-out the network message, and with prompts off nothing shows.
        view->webViewDidFailLoad(*view->webView(), kit::WebError{c.code, "failed"});
        EXPECT_FALSE(view->loadingView().isLoading());
        EXPECT_EQ(world.alertMessages(), c.alerts);
        EXPECT_EQ(world.context->alertViews()->size(), c.alerts.size());
    }
}

TEST(WebPageView, AFailedPageLoadRaisesTheNetworkAlert) {
    WebWorld world;
    // The scripted pages answer this address with a failure.
    world.pages->fail("http://partner.example/down");
    auto view = DefaultWebView::createWithUrl("http://partner.example/down", "正在跳转...");
    world.ui.settle();
    EXPECT_EQ(world.alertMessages(), std::vector<std::string>{"网络连接出错，请检查网络设置"});
    // A failed first load leaves reload off.
    EXPECT_FALSE(view->reloadBtn()->enabled());
    EXPECT_FALSE(view->stopBtn()->enabled());
}

// The locked view goes nowhere but its exact address: another path, an added query and a
// capitalised scheme all leave it on the page.
TEST(WebPageView, ALockedViewLoadsOnlyItsAddressExactly) {
    WebWorld world;
    const std::string page = "http://partner.example/menu?id=1";
    auto view = DefaultWebView::createWithFrame({0, 0, 320, 400});
    view->setShowOnlyUrl(page);
    view->requestUrl(page);
    world.ui.settle();
    for (const std::string other : {"http://partner.example/other", "http://partner.example/menu?id=1&x=2",
                                    "HTTP://partner.example/menu?id=1"}) {
        view->webView()->followLink(other);
        world.ui.settle();
        EXPECT_EQ(view->webView()->url(), page) << other;
    }
    // Reload is allowed; fetched holds the page twice and nothing else, so the refused links were
    // never fetched.
    view->webView()->reload();
    world.ui.settle();
    EXPECT_EQ(world.pages->fetched(), (std::vector<std::string>{page, page}));
}

TEST(WebPageView, BarButtonsFollowTheHistoryAndTheLoad) {
    WebWorld world;
    // With answers held, every fetch waits for releaseAnswers, so states can be read mid-load;
    // states lists back, forward, reload and stop.
    world.pages->holdAnswers(true);
    auto view = DefaultWebView::createWithUrl("http://partner.example/a", std::nullopt);
    world.stack->topViewController()->view()->addSubview(view);
    auto states = [&] {
        return std::vector<bool>{view->backBtn()->enabled(), view->forwardBtn()->enabled(),
                                 view->reloadBtn()->enabled(), view->stopBtn()->enabled()};
    };
    // Loading the first page: only stop.
    world.ui.settle();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true}));
    world.pages->releaseAnswers();
    world.ui.settle();
    // Once the first page arrives stop goes off and reload on; back stays off with one page of
    // history.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true, false}));
    view->webView()->followLink("http://partner.example/b");
    world.ui.settle();
    world.pages->releaseAnswers();
    world.ui.settle();
    // After the second page back is on.
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true, false}));

    // Back loads the first page again, which turns forward on and back off.
    ASSERT_TRUE(world.ui.tap(*view->backBtn()));
    world.ui.settle();
    world.pages->releaseAnswers();
    world.ui.settle();
    EXPECT_EQ(view->webView()->url(), "http://partner.example/a");
    EXPECT_EQ(states(), (std::vector<bool>{false, true, true, false}));
    ASSERT_TRUE(world.ui.tap(*view->forwardBtn()));
    world.ui.settle();
    world.pages->releaseAnswers();
    world.ui.settle();
    EXPECT_EQ(view->webView()->url(), "http://partner.example/b");
    ASSERT_TRUE(world.ui.tap(*view->reloadBtn()));
    world.ui.settle();
    EXPECT_TRUE(view->stopBtn()->enabled());
    // Stopping the held reload ends loading without an alert.
    ASSERT_TRUE(world.ui.tap(*view->stopBtn()));
    world.ui.settle();
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(view->stopBtn()->enabled());
    EXPECT_FALSE(view->loadingView().isLoading());
    EXPECT_TRUE(world.alertMessages().empty());  // a stopped load is silent
    // One record code per bar button tap, in tap order: back, forward, reload, stop.
    EXPECT_EQ(world.codes, (std::vector<std::string>{"EDB", "EDA", "EDC", "EDD"}));
}

TEST(WebPageView, TheFirstPageShowsItsOwnWaitingTextOnce) {
    WebWorld world;
    world.pages->holdAnswers(true);
    // With a first text, the first load's indicator shows that text.
    auto view = DefaultWebView::createWithUrl("http://partner.example/a", "正在跳转...");
    world.ui.settle();
    ASSERT_TRUE(view->loadingView().isLoading());
    EXPECT_EQ(view->loadingView().loadLabel()->text, "正在跳转...");
    // After that first start the flag is already off.
    EXPECT_FALSE(view->isfirstRequest());
    // A second start while the indicator shows keeps the one indicator and its text.
    view->webViewDidStartLoad(*view->webView());
    EXPECT_EQ(view->loadingView().loadLabel()->text, "正在跳转...");
    int shown = 0;
    // Counts how often the indicator view is among the page view's subviews.
    for (const auto& sub : view->subviews()) shown += sub == view->loadingView().aiv();
    EXPECT_EQ(shown, 1);
    world.pages->releaseAnswers();
    world.ui.settle();
    EXPECT_FALSE(view->loadingView().isLoading());
    view->webView()->followLink("http://partner.example/b");
    world.ui.settle();
    // Later loads show the default text.
    EXPECT_EQ(view->loadingView().loadLabel()->text, "正在加载...");
}

TEST(WebPageView, WithoutAFirstTextEveryStartTurnsReloadOffUntilALoadEnds) {
    WebWorld world;
    // Without a first text the flag stays on after the first load, and reload is on.
    auto view = DefaultWebView::createWithUrl("http://partner.example/a", std::nullopt);
    world.ui.settle();
    EXPECT_TRUE(view->isfirstRequest());
    EXPECT_TRUE(view->reloadBtn()->enabled());
    world.pages->holdAnswers(true);
    view->webView()->followLink("http://partner.example/b");
    // A new start turns reload off until that load ends.
    world.ui.settle();
    EXPECT_FALSE(view->reloadBtn()->enabled());
    EXPECT_EQ(view->loadingView().loadLabel()->text, "正在加载...");
    world.pages->releaseAnswers();
    world.ui.settle();
    EXPECT_TRUE(view->reloadBtn()->enabled());
}

TEST(WebPageView, LayoutOfThePageTheBarAndItsButtons) {
    WebWorld world;
    const float h = world.context->screenHeight();  // the screen less the status bar
    auto view = DefaultWebView::createWithDefaultFrame();
    // The default page view is 45 shorter than the screen; the web view takes h - 95 and the
    // 50-high bar starts at h - 94.
    EXPECT_EQ(view->frame(), (kit::Rect{0, 0, 320, h - 45}));
    EXPECT_EQ(view->webView()->frame(), (kit::Rect{0, 0, 320, h - 95}));
    EXPECT_EQ(view->bottomNavBar()->frame(), (kit::Rect{0, h - 94, 320, 50}));
    const float w = view->backBtn()->frame().size.width;
    ASSERT_GT(w, 0);
    // Four buttons of width w, a margin of 10 at each end and three equal gaps: gap = (300 - 4w) /
    // 3; stop is the fourth, at 10 + 3(w + gap), and each is centred in the bar's 50.
    const float gap = (320 - 20 - 4 * w) / 3;
    EXPECT_FLOAT_EQ(view->backBtn()->frame().origin.x, 10);
    EXPECT_FLOAT_EQ(view->forwardBtn()->frame().origin.x, 10 + w + gap);
    EXPECT_FLOAT_EQ(view->stopBtn()->frame().origin.x, 10 + 3 * (w + gap));
    EXPECT_FLOAT_EQ(view->backBtn()->frame().origin.y, (50 - view->backBtn()->frame().size.height) / 2);

    // Hiding moves the bar to h - 45, the view's bottom edge, and gives the web view all of h -
    // 45; showing again puts the bar at h - 95.
    view->hideBottomNavBar(true);
    EXPECT_EQ(view->bottomNavBar()->frame().origin.y, h - 45);
    EXPECT_EQ(view->webView()->frame().size.height, h - 45);
    view->hideBottomNavBar(false);
    EXPECT_EQ(view->bottomNavBar()->frame().origin.y, h - 95);
    EXPECT_EQ(view->webView()->frame().size.height, h - 95);

    // A view made with its own frame has no bar; its web view is 320 wide despite the 300 asked
    // for, 200 high, and hiding the bar changes nothing.
    auto plain = DefaultWebView::createWithFrame({0, 0, 300, 200});
    EXPECT_EQ(plain->webView()->frame(), (kit::Rect{0, 0, 320, 200}));
    EXPECT_EQ(plain->bottomNavBar(), nullptr);
    plain->hideBottomNavBar(true);  // nothing to hide
    EXPECT_EQ(plain->webView()->frame().size.height, 200);
}

TEST(WebPageView, ThePlainScreenShowsItsAddress) {
    WebWorld world;
    // The plain screen takes an address and a waiting text; once pushed and settled it holds one
    // page view in its own view, loaded at that address, with the hidden bar at screenHeight - 45.
    auto screen = std::make_shared<WebViewController>("http://notice.example/1", "正在跳转...");
    world.stack->pushViewController(screen, false);
    screen->setTitle("公告");
    screen->hideBottomNavBar(true);
    world.ui.settle();
    ASSERT_NE(screen->webView(), nullptr);
    EXPECT_EQ(screen->webView()->superview(), screen->view().get());
    EXPECT_EQ(screen->webView()->webView()->url(), "http://notice.example/1");
    EXPECT_EQ(screen->webView()->bottomNavBar()->frame().origin.y, world.context->screenHeight() - 45);
}

}  // namespace
