#include "personal/screens/help_view.h"

#include "context/context.h"
#include "kit/ui/containers/web_view.h"
#include "personal/screens/system_addresses.h"
#include "ui/base/view_helper.h"

void HelpView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("help"));
    addWebView();
}

void HelpView::addWebView() {
    webView_ = std::make_shared<kit::WebView>(ViewHelper::getCommonPageFrame());
    webView_->loadUrl(SystemAddresses::helpPageUrl());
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
