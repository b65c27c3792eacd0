/*
 * Shows the dish service's web page inside the screen. The page address is built from a host
 * setting, and the web view is added once the view has loaded, over the skin's background colour.
 */
#include "channels/screens/dishes/add_menu_info_controller.h"

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "ui/web/default_web_view.h"

// Without a server list, the setting's built-in host is used. Otherwise the list resolves the
// setting's default host.
std::string AddMenuInfoController::dishPageUrl() {
    const auto& list = Context::current().serverUrlList();
    const std::string host = list ? list->defaultHost(kDishPageHost) : kDishPageHost.builtIn;
    return ServerUrlList::composeServerUrl(host, kDishPagePath);
}

void AddMenuInfoController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("添加菜单");
    if (const auto& skin = Context::current().skin()) view()->backgroundColor = skin->bgColor();
    addWebView();
}

void AddMenuInfoController::addWebView() {
    webView = DefaultWebView::createWithDefaultFrame();
    webView->requestUrl(dishPageUrl(), std::string());
    view()->addSubview(webView);
}
