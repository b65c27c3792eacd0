#include "personal/screens/help_view.h"

#include "context/context.h"
#include "personal/screens/system_addresses.h"
#include "ui/web/default_web_view.h"

void HelpView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("help"));
    addWebView();
}

void HelpView::addWebView() {
    // The page view shows its own loading and failure prompts.
    webView_ = DefaultWebView::createWithDefaultFrame();
    webView_->requestUrl(SystemAddresses::helpPageUrl(), std::string());
    view()->addSubview(webView_);
}

void HelpView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MI");
}

void HelpView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MIA");
}
