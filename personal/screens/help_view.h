// The help screen: the maker's help page in an embedded web view.
#pragma once

#include <memory>

#include "ui/base/base_view_controller.h"

namespace kit {
class WebView;
}

class HelpView : public BaseViewController {
public:
    std::string className() const override { return "HelpView"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Loads the help page ("/help/13" on the help host) into a web view over the screen.
    void addWebView();
    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

private:
    std::shared_ptr<kit::WebView> webView_;
};
