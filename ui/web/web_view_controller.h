// A plain screen around one web page view for an address; the caller sets the title.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/base/base_view_controller.h"

class DefaultWebView;

class WebViewController : public BaseViewController {
public:
    WebViewController(std::string url, std::optional<std::string> firstLoadingText);
    std::string className() const override { return "WebViewController"; }

    void viewDidLoad() override;
    // Forwarded to the page view once the screen's view is loaded.
    void hideBottomNavBar(bool hide);

    const std::string& url() const { return url_; }
    const std::optional<std::string>& firstLoadingText() const { return firstLoadingText_; }
    const std::shared_ptr<DefaultWebView>& webView() const { return webView_; }

private:
    std::string url_;
    std::optional<std::string> firstLoadingText_;
    std::shared_ptr<DefaultWebView> webView_;
};
