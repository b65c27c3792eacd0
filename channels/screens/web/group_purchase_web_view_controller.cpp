#include "channels/screens/web/group_purchase_web_view_controller.h"

#include "channels/records/channel_records.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "protocol/data_operate_request.h"
#include "protocol/data_operate_result.h"
#include "ui/web/default_web_view.h"
#include "ui/web/web_address.h"

namespace {

std::optional<std::string> partnerLoadingText(const GroupPurchase& deal) {
    const auto& corps = Context::current().groupPurchaseCorpList();
    auto corp = corps ? corps->getGroupPurchaseCorpWithKey(std::to_string(deal.dataSource)) : nullptr;
    if (!corp || !corp->name) return std::nullopt;
    return "正在跳转到" + *corp->name + "...";
}

}  // namespace

// ---- the common base ----

GroupPurchaseWebViewLoadDelegateBaseImp::GroupPurchaseWebViewLoadDelegateBaseImp(
    std::shared_ptr<GroupPurchase> deal, std::weak_ptr<GroupPurchaseWebViewController> owner)
    : gp(std::move(deal)), ownerController(std::move(owner)) {
    if (gp) loadingText = partnerLoadingText(*gp);
}

GroupPurchaseWebViewLoadDelegateBaseImp::~GroupPurchaseWebViewLoadDelegateBaseImp() {
    if (purchaseUrlRequest) purchaseUrlRequest->cancelRequest();
}

void GroupPurchaseWebViewLoadDelegateBaseImp::stopLoad() {
    if (purchaseUrlRequest) purchaseUrlRequest->cancelRequest();
    if (webView) webView->stopLoad();
}

void GroupPurchaseWebViewLoadDelegateBaseImp::requestUrl(const GroupPurchase& deal, bool createOrder,
                                                         BaseRequest::FinishedRequestAction action) {
    const std::string entity = "04:" + AuxiliaryFunc::encodeURL(deal.goodsId) + ",03:" +
                               AuxiliaryFunc::encodeURL(deal.name) + ",0b:" +
                               AuxiliaryFunc::encodeURL(std::to_string(deal.dataSource)) + ",0c:" +
                               AuxiliaryFunc::encodeURL(std::string("1"));
    if (purchaseUrlRequest) {
        purchaseUrlRequest->setFinishedRequestAction(std::move(action));
    } else {
        purchaseUrlRequest = std::make_shared<CreateOrderRequest>(weak_from_this(), std::move(action));
    }
    Context& context = Context::current();
    if (context.mapEngine()) purchaseUrlRequest->setC(context.mapEngine()->getCityIdFromCityName(context.selectedCity()));
    purchaseUrlRequest->setEntity(entity);
    purchaseUrlRequest->setFlag(createOrder ? std::nullopt : std::optional<std::string>("nocreate"));
    ++ordersSent_;
    purchaseUrlRequest->sendSingleRequest();
}

bool GroupPurchaseWebViewLoadDelegateBaseImp::mayOrder() const {
    return gp && !ordered_ && !(purchaseUrlRequest && purchaseUrlRequest->isLoading());
}

bool GroupPurchaseWebViewLoadDelegateBaseImp::orderAnswered(const std::shared_ptr<RequestResult>& result) {
    auto answer = std::dynamic_pointer_cast<CreateOrderResult>(result);
    if (answer && answer->responseCode == 200) ordered_ = true;
    return ordered_;
}

bool GroupPurchaseWebViewLoadDelegateBaseImp::loadAnswerUrl(const std::string& url,
                                                            const std::optional<std::string>& firstLoadingText) {
    if (!WebAddress::isHttpAddress(url)) {
        webView->promptNetErrorWithText(Context::current().text("netError"));
        return false;
    }
    webView->requestUrl(url, firstLoadingText);
    return true;
}

void GroupPurchaseWebViewLoadDelegateBaseImp::alertOrderFailure(const std::shared_ptr<RequestResult>& result) {
    auto answer = std::dynamic_pointer_cast<CreateOrderResult>(result);
    const int code = answer ? answer->responseCode : 0;
    Context& context = Context::current();
    std::string message = answer ? AuxiliaryFunc::getResponseDesWithResponseCode(code).value_or(context.text("netError"))
                                 : context.text("netError");
    AuxiliaryFunc::popAlertViewWithResponseCode(
        code, std::static_pointer_cast<GroupPurchaseWebViewLoadDelegateBaseImp>(shared_from_this()), message);
}

void GroupPurchaseWebViewLoadDelegateBaseImp::popViewAndRealLoad() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    realLoad();
}

void GroupPurchaseWebViewLoadDelegateBaseImp::leftButtonItemClicked(kit::Control* sender) {
    if (auto owner = ownerController.lock()) owner->leftButtonItemClicked(sender);
}

void GroupPurchaseWebViewLoadDelegateBaseImp::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    if (message == context.text("noDataReceived") || message == context.text("reLogIn") ||
        message == context.text("logInAtTheSameTime")) {
        std::weak_ptr<GroupPurchaseWebViewLoadDelegateBaseImp> weak = shared_from_this();
        AuxiliaryFunc::handleSessionInvalid(
            message, index, weak,
            [weak] {
                if (auto self = weak.lock()) self->realLoad();
            },
            [weak] {
                if (auto self = weak.lock()) self->popViewAndRealLoad();
            },
            [weak] {
                if (auto self = weak.lock()) self->leftButtonItemClicked(nullptr);
            });
    } else if (message == context.text("dataGetError")) {
        if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

// ---- fast purchase ----

void GroupPurchaseWebViewLoadDelegateFastPurchaseImp::webViewRequestFastPurchseUrl() {
    if (!webView) webView = DefaultWebView::createWithDefaultFrame();
    // The fast-buy address came with the deal from the server: web pages only.
    if (loadAnswerUrl(gp->fastBuyUrl.value_or(""), loadingText)) webViewIsRequestUrl = true;
}

void GroupPurchaseWebViewLoadDelegateFastPurchaseImp::preload() {
    if (!gp) return;
    webViewRequestFastPurchseUrl();
    // A page that fails while loaded in advance says nothing.
    webView->setShowErrorPrompt(false);
}

void GroupPurchaseWebViewLoadDelegateFastPurchaseImp::realLoad() {
    if (!gp) return;
    if (!webView) webView = DefaultWebView::createWithDefaultFrame();
    webView->setShowErrorPrompt(true);
    if (!mayOrder()) return;
    if (!webViewIsRequestUrl) webViewRequestFastPurchseUrl();
    if (!mockWebView) mockWebView = DefaultWebView::createWithDefaultFrame();
    mockWebView->showLoadingViewWithText(loadingText.value_or(""));
    webView->addSubview(mockWebView);
    std::weak_ptr<GroupPurchaseWebViewLoadDelegateFastPurchaseImp> weak =
        std::static_pointer_cast<GroupPurchaseWebViewLoadDelegateFastPurchaseImp>(shared_from_this());
    requestUrl(*gp, true, [weak](const std::shared_ptr<RequestResult>& r) {
        if (auto self = weak.lock()) self->requestFinishedAction(r);
    });
}

void GroupPurchaseWebViewLoadDelegateFastPurchaseImp::requestFinishedAction(const std::shared_ptr<RequestResult>& result) {
    if (mockWebView) mockWebView->hideLoadingView();
    if (orderAnswered(result)) {
        auto answer = std::static_pointer_cast<CreateOrderResult>(result);
        // The page loaded in advance is the one the order wants: it stays.
        bool shown = true;
        if (answer->url && !answer->url->empty() && answer->url != gp->fastBuyUrl)
            shown = loadAnswerUrl(*answer->url, loadingText);
        if (shown && mockWebView) mockWebView->removeFromSuperview();
        return;
    }
    alertOrderFailure(result);
}

// ---- common purchase ----

void GroupPurchaseWebViewLoadDelegateCommonPurchaseImp::realLoad() {
    if (!gp) return;
    if (!webView) webView = DefaultWebView::createWithDefaultFrame();
    if (!mayOrder()) return;
    webView->showLoadingViewWithText(loadingText.value_or(""));
    std::weak_ptr<GroupPurchaseWebViewLoadDelegateCommonPurchaseImp> weak =
        std::static_pointer_cast<GroupPurchaseWebViewLoadDelegateCommonPurchaseImp>(shared_from_this());
    requestUrl(*gp, true, [weak](const std::shared_ptr<RequestResult>& r) {
        if (auto self = weak.lock()) self->hasNotPreloadRealLoadRequestFinishedAction(r);
    });
}

void GroupPurchaseWebViewLoadDelegateCommonPurchaseImp::hasNotPreloadRealLoadRequestFinishedAction(
    const std::shared_ptr<RequestResult>& result) {
    webView->hideLoadingView();
    if (orderAnswered(result)) {
        auto answer = std::static_pointer_cast<CreateOrderResult>(result);
        if (answer->url && !answer->url->empty()) loadAnswerUrl(*answer->url, loadingText);
        return;
    }
    alertOrderFailure(result);
}

// ---- the screen ----

std::shared_ptr<GroupPurchaseWebViewController> GroupPurchaseWebViewController::initWithGroupPurchase(
    std::shared_ptr<GroupPurchase> gp) {
    auto screen = std::make_shared<GroupPurchaseWebViewController>(std::move(gp));
    screen->createGroupPurchaseWebViewLoadDelegate();
    screen->preload();
    return screen;
}

GroupPurchaseWebViewController::GroupPurchaseWebViewController(std::shared_ptr<GroupPurchase> gp)
    : gp_(std::move(gp)) {
    setEnableSwipeRightReturn(false);
}

void GroupPurchaseWebViewController::createGroupPurchaseWebViewLoadDelegate() {
    auto self = std::static_pointer_cast<GroupPurchaseWebViewController>(shared_from_this());
    if (gp_ && gp_->supportFastPurchase())
        loadDelegate_ = std::make_shared<GroupPurchaseWebViewLoadDelegateFastPurchaseImp>(gp_, self);
    else
        loadDelegate_ = std::make_shared<GroupPurchaseWebViewLoadDelegateCommonPurchaseImp>(gp_, self);
}

void GroupPurchaseWebViewController::preload() {
    if (loadDelegate_) loadDelegate_->preload();
}

void GroupPurchaseWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("purchase"));
    if (context.skin()) view()->backgroundColor = context.skin()->bgColor();
}

void GroupPurchaseWebViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("FI");
    if (!loadDelegate_) return;
    loadDelegate_->realLoad();
    if (auto page = loadDelegate_->getWebView()) view()->addSubview(page);
}

void GroupPurchaseWebViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("FIA");
}

void GroupPurchaseWebViewController::leftButtonItemClicked(kit::Control* sender) {
    if (loadDelegate_) loadDelegate_->stopLoad();
    BaseViewController::leftButtonItemClicked(sender);
}
