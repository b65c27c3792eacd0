// The application's web page view: a kit web view with an optional back/forward/reload/stop
// bar, a loading indicator, failure alerts, an optional lock to one address, and the hand-off of
// a partner's payment step to the payment application.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/base/geometry.h"
#include "kit/ui/base/view.h"
#include "kit/ui/containers/web_view.h"
#include "ui/waiting/loading_view.h"

namespace kit {
class Button;
}  // namespace kit

class DefaultWebView : public kit::View, public kit::WebViewDelegate {
public:
    // The payment provider's mobile gateway (spoken to over plain HTTP) is a setting.
    static constexpr const char* kPaymentGatewayHostKey = "paymentGatewayHost";
    static constexpr const char* kPaymentGatewayHostDefault = "wappaygw.alipay.com";
    static constexpr const char* kPaymentServicePath = "/service/rest.htm";
    static constexpr const char* kCashierConfirmLoginPath = "/cashier/wapcashier_confirm_login.htm";
    static constexpr const char* kCashierLoginPath = "/cashier/wapcashier_login.htm";
    // The scheme the payment application comes back through.
    static constexpr const char* kAppScheme = "kovramap";
    static constexpr float kBarHeight = 50;
    // A server certificate the system does not trust.
    static constexpr int kUntrustedCertificate = -1202;

    // Full screen under the title bar (screen height − 45), with the bottom bar.
    static std::shared_ptr<DefaultWebView> createWithDefaultFrame();
    // Any frame, no bar.
    static std::shared_ptr<DefaultWebView> createWithFrame(const kit::Rect& frame);
    // The default frame, then the first address with its first-load text.
    static std::shared_ptr<DefaultWebView> createWithUrl(const std::string& url,
                                                         const std::optional<std::string>& firstLoadingText);

    // Use the create functions: the view is its web view's delegate only once it is shared.
    DefaultWebView(const kit::Rect& frame, bool hasBottomBar);
    ~DefaultWebView() override;
    std::string className() const override { return "DefaultWebView"; }

    // Loads the address (pages scaled to fit); the text shows while the first page loads.
    void requestUrl(const std::string& url, const std::optional<std::string>& firstRequestLoadingText);
    void requestUrl(const std::string& url) { requestUrl(url, std::nullopt); }
    void stopLoad();
    bool isLoading() const;

    // The indicator shows once at a time, at half the screen height less 55.
    void showLoadingView();
    void showLoadingViewWithText(const std::string& text);
    void hideLoadingView();

    void hideBottomNavBar(bool hide);
    // When set, the only address the view may load (compared exactly); nothing lifts the lock.
    void setShowOnlyUrl(std::optional<std::string> url) { showOnlyUrl_ = std::move(url); }
    const std::optional<std::string>& showOnlyUrl() const { return showOnlyUrl_; }
    // Whether load failures raise an alert; YES from creation.
    bool showErrorPrompt() const { return showErrorPrompt_; }
    void setShowErrorPrompt(bool show) { showErrorPrompt_ = show; }

    // An alert with the text and one "ok" button, listed among the context's alerts, only
    // while failures are prompted.
    void promptNetErrorWithText(const std::string& text);

    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }
    const std::shared_ptr<kit::View>& bottomNavBar() const { return bottomNavBar_; }
    const std::shared_ptr<kit::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<kit::Button>& forwardBtn() const { return forwardBtn_; }
    const std::shared_ptr<kit::Button>& reloadBtn() const { return reloadBtn_; }
    const std::shared_ptr<kit::Button>& stopBtn() const { return stopBtn_; }
    const LoadingView& loadingView() const { return loadingView_; }
    bool hasBottomBar() const { return hasBottomBar_; }
    const std::string& url() const { return url_; }
    bool isfirstRequest() const { return isfirstRequest_; }
    const std::optional<std::string>& firstRequestLoadingText() const { return firstRequestLoadingText_; }
    // The payment order string and how many addresses were asked for since the service page.
    const std::string& paymentOrderString() const { return orderString_; }
    int paymentAddressCounter() const { return addressCounter_; }

    bool webViewShouldStartLoad(kit::WebView& web, const std::string& url, kit::WebNavigationType type) override;
    void webViewDidStartLoad(kit::WebView& web) override;
    void webViewDidFinishLoad(kit::WebView& web) override;
    void webViewDidFailLoad(kit::WebView& web, const kit::WebError& error) override;

private:
    void build();
    void buildBottomBar();
    void setButtonStates();
    void backClicked();
    void forwardClicked();
    void reloadClicked();
    void stopClicked();
    void checkPayment(const std::string& url);

    std::shared_ptr<kit::WebView> webView_;
    std::shared_ptr<kit::View> bottomNavBar_;
    std::shared_ptr<kit::Button> backBtn_, forwardBtn_, reloadBtn_, stopBtn_;
    LoadingView loadingView_;
    std::string url_;
    std::optional<std::string> firstRequestLoadingText_;
    bool isfirstRequest_ = false;
    std::optional<std::string> showOnlyUrl_;
    std::string orderString_;
    int addressCounter_ = 0;
    bool hasBottomBar_ = false;
    bool showErrorPrompt_ = true;
};
