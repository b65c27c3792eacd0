/*
 * Once its view loads, the screen creates a default-frame page view for the stored address and
 * first-load text and adds it; before that, hideBottomNavBar does nothing.
 */
#include "ui/web/web_view_controller.h"

#include "ui/web/default_web_view.h"

WebViewController::WebViewController(std::string url, std::optional<std::string> firstLoadingText)
    : url_(std::move(url)), firstLoadingText_(std::move(firstLoadingText)) {}

void WebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    webView_ = DefaultWebView::createWithUrl(url_, firstLoadingText_);
    view()->addSubview(webView_);
}

void WebViewController::hideBottomNavBar(bool hide) {
    if (webView_) webView_->hideBottomNavBar(hide);
}
