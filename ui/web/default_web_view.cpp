/*
 * Builds a page view around a kit web view, with an optional four-button bar and a loading
 * indicator, and acts as that web view's delegate. The create functions share the view first and
 * then call build, because registering as delegate needs shared ownership. Each load passes
 * webViewShouldStartLoad, which may refuse it under the one-address lock and otherwise feeds
 * checkPayment. The start, finish and fail callbacks then show or hide the indicator and refresh
 * the buttons. checkPayment keeps an order string and an address counter across loads, so its
 * result depends on the order in which addresses arrive.
 */
#include "ui/web/default_web_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "kit/base/verbose.h"
#include "kit/gfx/image.h"
#include "kit/services/outside_kits.h"
#include "kit/services/payment_kit.h"
#include "kit/ui/controls/button.h"
#include "ui/web/web_address.h"

namespace {

// checkPayment looks for the order token between these two markers in the percent-decoded service
// address.
constexpr const char* kTokenOpen = "<request_token>";
constexpr const char* kTokenClose = "</request_token>";

// The token goes into the order string between double quotes: one that could close the quotes
// or start a new line would change what the payment kit reads, so it hands nothing over.
bool tokenIsPlain(const std::string& token) {
    for (unsigned char c : token)
        if (c == '"' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string gatewayAuthority() {
    // A configured host wins, and a missing or empty setting falls back to the default. The text
    // is lowered so it compares with WebAddress's lower-case authority, and it must include
    // ":port" when the gateway address names one.
    auto host = Context::current().setting(DefaultWebView::kPaymentGatewayHostKey);
    std::string text = host && !host->empty() ? *host : DefaultWebView::kPaymentGatewayHostDefault;
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the address is the gateway's page at one of the paths: plain HTTP, the configured
// host exactly, no user part that could make a lookalike read as the gateway.
bool isGatewayPage(const std::optional<WebAddress>& address, std::initializer_list<const char*> paths) {
    if (!address || address->scheme != "http" || address->hasUserInfo) return false;
    if (address->authority != gatewayAuthority()) return false;
    for (const char* path : paths)
        if (address->path == path) return true;
    return false;
}

}  // namespace

// The frame is the screen less 45 points; build then makes the page 95 points shorter than the
// screen, leaving 50 for the bar. On a 480-point screen the frame is 435, the page 385 and the bar
// starts at 386.
std::shared_ptr<DefaultWebView> DefaultWebView::createWithDefaultFrame() {
    Context& context = Context::current();
    auto view = std::make_shared<DefaultWebView>(
        kit::Rect{0, 0, context.screenWidth(), context.screenHeight() - 45}, true);
    view->build();
    return view;
}

std::shared_ptr<DefaultWebView> DefaultWebView::createWithFrame(const kit::Rect& frame) {
    auto view = std::make_shared<DefaultWebView>(frame, false);
    view->build();
    return view;
}

std::shared_ptr<DefaultWebView> DefaultWebView::createWithUrl(const std::string& url,
                                                              const std::optional<std::string>& firstLoadingText) {
    auto view = createWithDefaultFrame();
    view->requestUrl(url, firstLoadingText);
    return view;
}

DefaultWebView::DefaultWebView(const kit::Rect& frame, bool hasBottomBar)
    : kit::View(frame), hasBottomBar_(hasBottomBar) {}

// Clears the delegate so the web view stops calling back into this view once it is destroyed.
DefaultWebView::~DefaultWebView() {
    if (webView_) webView_->setDelegate({});
}

void DefaultWebView::build() {
    Context& context = Context::current();
    const float height = hasBottomBar_ ? context.screenHeight() - 95 : frame().size.height;
    webView_ = std::make_shared<kit::WebView>(kit::Rect{0, 0, context.screenWidth(), height});
    // This needs the view to be held by a shared_ptr already, which is why the create functions
    // call build after make_shared and the constructor does not.
    webView_->setDelegate(std::static_pointer_cast<DefaultWebView>(shared_from_this()));
    addSubview(webView_);
    if (hasBottomBar_) buildBottomBar();
}

void DefaultWebView::buildBottomBar() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    bottomNavBar_ = std::make_shared<kit::View>(kit::Rect{0, context.screenHeight() - 95 + 1, width, kBarHeight});
    bottomNavBar_->backgroundColor = kit::Color::gray();
    addSubview(bottomNavBar_);

    auto self = std::static_pointer_cast<DefaultWebView>(shared_from_this());
    const char* names[4] = {"webBackImage", "webForwardImage", "webReloadImage", "webStopImage"};
    void (DefaultWebView::*actions[4])() = {&DefaultWebView::backClicked, &DefaultWebView::forwardClicked,
                                            &DefaultWebView::reloadClicked, &DefaultWebView::stopClicked};
    std::shared_ptr<kit::Button>* buttons[4] = {&backBtn_, &forwardBtn_, &reloadBtn_, &stopBtn_};
    auto backImage = context.image(names[0]);
    const float backWidth = backImage ? backImage->size().width : 0;
    // The gaps are spaced from the back image's width alone, leaving 10 points at each side. A
    // width of 320 with 30-point images gives (320 − 20 − 120) / 3 = 60, so the buttons sit at x
    // 10, 100, 190 and 280.
    const float gap = (width - 20 - 4 * backWidth) / 3;
    float x = 10;
    // The three arrays run in step: button i gets image names[i] and action actions[i], and it is
    // stored through buttons[i]. A missing image makes a zero-size button.
    for (int i = 0; i < 4; ++i) {
        auto image = context.image(names[i]);
        kit::Size size = image ? image->size() : kit::Size{};
        auto button = kit::Button::create(kit::ButtonType::Custom,
                                          kit::Rect{x, (kBarHeight - size.height) / 2, size.width, size.height});
        button->setImage(image);
        button->addTarget(self, actions[i], kit::ControlEventTouchUpInside);
        bottomNavBar_->addSubview(button);
        *buttons[i] = button;
        x += size.width + gap;
    }
    setButtonStates();
    // Reload stays off until a page finishes loading, when webViewDidFinishLoad turns it on.
    reloadBtn_->setEnabled(false);
}

void DefaultWebView::requestUrl(const std::string& url, const std::optional<std::string>& firstRequestLoadingText) {
    url_ = url;
    webView_->scalesPageToFit = true;
    webView_->loadUrl(url);
    // webViewDidStartLoad reads this flag and text, and shows the text in place of the usual one
    // for the first load.
    isfirstRequest_ = true;
    firstRequestLoadingText_ = firstRequestLoadingText;
}

void DefaultWebView::stopLoad() { webView_->stopLoading(); }

bool DefaultWebView::isLoading() const { return webView_->isLoading(); }

void DefaultWebView::showLoadingView() { showLoadingViewWithText(Context::current().text("isLoading")); }

void DefaultWebView::showLoadingViewWithText(const std::string& text) {
    // The guard keeps the indicator's view from being added a second time while it already shows.
    if (loadingView_.isLoading()) return;
    loadingView_.showLoadingViewWithText(text);
    addSubview(loadingView_.aiv());
}

void DefaultWebView::hideLoadingView() {
    if (!loadingView_.isLoading()) return;
    loadingView_.hideLoadingView();
}

void DefaultWebView::hideBottomNavBar(bool hide) {
    if (!hasBottomBar_) return;
    // Hiding pushes the bar down by its own height and stretches the page to match. On a 480-point
    // screen the bar moves from 385 to 435 and the page grows from 385 to 435.
    const float top = Context::current().screenHeight() - 95 + (hide ? bottomNavBar_->frame().size.height : 0);
    kit::Rect bar = bottomNavBar_->frame();
    bar.origin.y = top;
    bottomNavBar_->setFrame(bar);
    kit::Rect page = webView_->frame();
    page.size.height = top;
    webView_->setFrame(page);
}

void DefaultWebView::setButtonStates() {
    // Without a bar the buttons were never made, so every button update is skipped.
    if (!hasBottomBar_) return;
    backBtn_->setEnabled(webView_->canGoBack());
    forwardBtn_->setEnabled(webView_->canGoForward());
    stopBtn_->setEnabled(webView_->isLoading());
}

void DefaultWebView::backClicked() {
    Context::current().addRecord("EDB");
    webView_->goBack();
}

void DefaultWebView::forwardClicked() {
    Context::current().addRecord("EDA");
    webView_->goForward();
}

void DefaultWebView::reloadClicked() {
    Context::current().addRecord("EDC");
    webView_->reload();
}

void DefaultWebView::stopClicked() {
    Context::current().addRecord("EDD");
    stopLoad();
}

void DefaultWebView::promptNetErrorWithText(const std::string& text) {
    if (!showErrorPrompt_) return;
    AuxiliaryFunc::showOkAlertViewWithMessage(text);
}

bool DefaultWebView::webViewShouldStartLoad(kit::WebView&, const std::string& url, kit::WebNavigationType) {
    // Under the lock, any other address is refused, even one that differs only in case or by a
    // trailing slash.
    if (showOnlyUrl_ && *showOnlyUrl_ != url) return false;
    Context& context = Context::current();
    // On an iPad with system version 7 or later the payment check is skipped entirely.
    if (context.isIpad() && context.iosVersion() >= 7) return true;
    const auto& paymentSwitch = context.callbacks().alixPaySwitch;
    if (paymentSwitch) {
        auto value = paymentSwitch();
        // The check runs only while the switch callback is set and answers exactly "on".
        if (value && *value == "on") checkPayment(url);
    }
    // The check never refuses: the gateway's pages load here too.
    return true;
}

void DefaultWebView::checkPayment(const std::string& url) {
    auto address = WebAddress::parse(url);
    // Loading the service page starts a new hand-off: the counter and order string are reset, then
    // the token is taken from between the markers of the decoded address.
    if (isGatewayPage(address, {kPaymentServicePath})) {
        addressCounter_ = 0;
        orderString_.clear();
        std::string decoded = WebAddress::percentDecode(url);
        size_t open = decoded.find(kTokenOpen);
        size_t close = decoded.find(kTokenClose);
        if (open != std::string::npos && close != std::string::npos) {
            size_t start = open + std::char_traits<char>::length(kTokenOpen);
            // An empty token, or a close marker before the open one, leaves the order string
            // empty.
            if (close > start) {
                std::string token = decoded.substr(start, close - start);
                if (tokenIsPlain(token)) orderString_ = "ordertoken=\"" + token + "\"";
            }
        }
        // A counter of 1 marks the service page as the last address seen.
        addressCounter_ = 1;
        return;
    }
    // Only a cashier login page asked for right after the service page qualifies, since any
    // address in between raised the counter past 1. With no token, the counter moves to 2, so
    // later cashier pages are not handed off.
    if (addressCounter_ == 1 && isGatewayPage(address, {kCashierConfirmLoginPath, kCashierLoginPath})) {
        if (!orderString_.empty()) {
            auto payment = kit::OutsideKits::current().payment;
            // The order string goes to the payment application with the scheme it returns through.
            // Without that application installed, the gateway's web pages carry the payment
            // instead.
            if (payment && payment->isInstalled()) payment->payOrder(orderString_, kAppScheme);
            else kit::note("payment: no payment application here; the gateway's own pages carry the payment");
        } else {
            ++addressCounter_;
        }
        return;
    }
    ++addressCounter_;
}

void DefaultWebView::webViewDidStartLoad(kit::WebView&) {
    if (isfirstRequest_ && hasBottomBar_) reloadBtn_->setEnabled(false);
    // The first-load text is shown once; later starts use the standard "isLoading" text.
    if (isfirstRequest_ && firstRequestLoadingText_) {
        showLoadingViewWithText(*firstRequestLoadingText_);
        isfirstRequest_ = false;
        setButtonStates();
        return;
    }
    showLoadingView();
    setButtonStates();
}

void DefaultWebView::webViewDidFinishLoad(kit::WebView&) {
    hideLoadingView();
    setButtonStates();
    // Reload is enabled after each finished load, which undoes the disabling done by
    // buildBottomBar and by the first start.
    if (hasBottomBar_) reloadBtn_->setEnabled(true);
}

void DefaultWebView::webViewDidFailLoad(kit::WebView&, const kit::WebError& error) {
    hideLoadingView();
    // Every failure the kit web view reports is a URL-loading one; a cancelled load is silent.
    if (error.code != kit::WebError::kCancelled)
        promptNetErrorWithText(Context::current().text(error.code == kUntrustedCertificate ? "dataGetError" : "netError"));
    setButtonStates();
}
