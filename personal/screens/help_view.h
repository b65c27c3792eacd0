// The help screen: the maker's help page in an embedded web view.
#pragma once

#include <memory>

#include "ui/base/base_view_controller.h"

class DefaultWebView;

class HelpView : public BaseViewController {
public:
    std::string className() const override { return "HelpView"; }
    // Upright only.
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const override {
        return orientation == kit::InterfaceOrientation::Portrait;
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Loads the help page ("/help/13" on the help host) into a web view over the screen.
    void addWebView();
    const std::shared_ptr<DefaultWebView>& webView() const { return webView_; }

private:
    std::shared_ptr<DefaultWebView> webView_;
};
