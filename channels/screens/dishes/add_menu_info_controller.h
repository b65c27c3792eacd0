// The page on which a user contributes a place's menu: the dish service's own web page.
#pragma once

#include <memory>
#include <string>

#include "context/server_url_list.h"
#include "ui/base/base_view_controller.h"

class DefaultWebView;

class AddMenuInfoController : public BaseViewController {
public:
    // The dish service's host is its own setting, apart from the server list.
    static constexpr ServerUrlList::HostSetting kDishPageHost{"serverHostDishPage", "dish.kovramap.cn"};
    static constexpr const char* kDishPagePath = "/dish/13";

    std::string className() const override { return "AddMenuInfoController"; }
    void viewDidLoad() override;
    void addWebView();
    // "http://<dish-page host>/dish/13".
    static std::string dishPageUrl();
    // Upright portrait only.
    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1; }

    std::shared_ptr<DefaultWebView> webView;
};
