#include "channels/screens/web/group_purchase_graphic_detail_view_controller.h"

#include "channels/screens/detail/group_purchase_view_data_source_imp.h"
#include "channels/screens/purchase_login.h"
#include "channels/screens/web/group_purchase_web_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/skin_config_manage.h"
#include "ui/base/view_helper.h"
#include "ui/web/default_web_view.h"
#include "ui/web/web_address.h"

GroupPurchaseGraphicDetailViewController::GroupPurchaseGraphicDetailViewController(
    std::shared_ptr<GroupPurchaseViewDataSourceImp> dataSource)
    : dataSource_(std::move(dataSource)) {}

void GroupPurchaseGraphicDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle("图文详情");
    if (context.skin()) view()->backgroundColor = context.skin()->bgColor();
    addWebView();
    view()->addSubview(ViewHelper::getImageViewWithName(
        "lineImage", kit::Rect{0, context.screenHeight() - 90, context.screenWidth(), 1}));
    addRushPurchaseView();
}

void GroupPurchaseGraphicDetailViewController::addWebView() {
    Context& context = Context::current();
    webView_ = DefaultWebView::createWithFrame(
        kit::Rect{0, 0, context.screenWidth(), context.screenHeight() - 45 - 44 - 1});
    const std::string url = dataSource_ ? dataSource_->graphicDetailUrl().value_or("") : "";
    // Links and redirects inside the page are refused: it shows this one page only.
    webView_->setShowOnlyUrl(url);
    // The address comes with the deal from the server: web pages only.
    if (WebAddress::isHttpAddress(url)) webView_->requestUrl(url, std::string());
    else webView_->promptNetErrorWithText(context.text("netError"));
    view()->addSubview(webView_);
}

void GroupPurchaseGraphicDetailViewController::addRushPurchaseView() {
    Context& context = Context::current();
    rushPurchaseView_ = RushPurchaseView::initWithFrame(
        kit::Rect{0, context.screenHeight() - 89, context.screenWidth(), RushPurchaseView::kHeight}, dataSource_,
        std::static_pointer_cast<GroupPurchaseGraphicDetailViewController>(shared_from_this()));
    view()->addSubview(rushPurchaseView_);
}

void GroupPurchaseGraphicDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    webController_.reset();
    if (dataSource_ && dataSource_->result)
        webController_ = GroupPurchaseWebViewController::initWithGroupPurchase(dataSource_->result);
}

void GroupPurchaseGraphicDetailViewController::rushPurchaseBtnClicked() {
    Context::current().addRecord("FEF");
    auto session = Context::current().userSessionId();
    if ((session && !session->empty()) || (dataSource_ && dataSource_->supportFastPurchase()))
        pushWebViewControllerWithAnimated(true);
    else
        pushLoginRegisterView();
}

void GroupPurchaseGraphicDetailViewController::pushLoginRegisterView() {
    auto* navigation = navigationController();
    if (!navigation) return;
    if (auto login = makePurchaseLoginScreen(
            std::static_pointer_cast<GroupPurchaseGraphicDetailViewController>(shared_from_this())))
        navigation->pushViewController(login, true);
}

void GroupPurchaseGraphicDetailViewController::nickViewAction() { pushWebViewControllerWithAnimated(false); }

void GroupPurchaseGraphicDetailViewController::loginViewAction(bool hasArgument) {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(false);
    pushWebViewControllerWithAnimated(hasArgument);
}

void GroupPurchaseGraphicDetailViewController::pushWebViewControllerWithAnimated(bool animated) {
    auto main = AuxiliaryFunc::mainNavigationController();
    if (!main || !dataSource_ || !dataSource_->result) return;
    if (!webController_) webController_ = GroupPurchaseWebViewController::initWithGroupPurchase(dataSource_->result);
    main->pushViewController(webController_, animated);
}
