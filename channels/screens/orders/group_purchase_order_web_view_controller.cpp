#include "channels/screens/orders/group_purchase_order_web_view_controller.h"

#include "channels/records/group_purchase_corp.h"
#include "channels/requests/group_purchase_corp_request.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "ui/web/default_web_view.h"
#include "ui/web/web_address.h"

GroupPurchaseOrderWebViewController::GroupPurchaseOrderWebViewController(
    std::vector<std::shared_ptr<GroupPurchaseCorp>> gpCorpArray, std::shared_ptr<GroupPurchaseCorp> gpCorp)
    : gpCorpArray_(std::move(gpCorpArray)), gpCorp_(std::move(gpCorp)) {}

GroupPurchaseOrderWebViewController::~GroupPurchaseOrderWebViewController() {
    if (corpsRequest_) corpsRequest_->cancelRequest();
}

void GroupPurchaseOrderWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (!gpCorp_) return;
    setTitle(gpCorp_->tips.value_or(""));
    if (gpCorp_->url && !gpCorp_->url->empty()) jumpToOrderWapWithGroupPurchaseCorp();
    else requestNeedUnionLoginCorpUrl();
}

std::optional<std::string> GroupPurchaseOrderWebViewController::getLoadingText() const {
    if (!gpCorp_ || !gpCorp_->name) return std::nullopt;
    return "正在跳转到" + *gpCorp_->name + "...";
}

void GroupPurchaseOrderWebViewController::jumpToOrderWapWithGroupPurchaseCorp() {
    const std::string url = gpCorp_ && gpCorp_->url ? *gpCorp_->url : std::string();
    // The address comes from a server answer: only a web page is opened, never a local file
    // or another application.
    if (!WebAddress::isHttpAddress(url)) {
        if (webView_) webView_->hideLoadingView();
        AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("netError"));
        return;
    }
    if (webView_) webView_->requestUrl(url);
    else webView_ = DefaultWebView::createWithUrl(url, getLoadingText());
    view()->addSubview(webView_);
}

void GroupPurchaseOrderWebViewController::requestNeedUnionLoginCorpUrl() {
    if (!webView_) webView_ = DefaultWebView::createWithDefaultFrame();
    webView_->showLoadingViewWithText(getLoadingText().value_or(""));
    view()->addSubview(webView_);
    if (!corpsRequest_) {
        std::weak_ptr<GroupPurchaseOrderWebViewController> weak =
            std::static_pointer_cast<GroupPurchaseOrderWebViewController>(shared_from_this());
        corpsRequest_ = std::make_shared<GroupPurchaseCorpRequest>(weak, [weak](const std::shared_ptr<RequestResult>& r) {
            if (auto page = weak.lock()) page->requestFinished(r);
        });
    }
    corpsRequest_->requestNonFastPurGroupPurchaseCorpUrlWithCorpArray(gpCorpArray_);
}

void GroupPurchaseOrderWebViewController::fillCorpUrlOfGPCorp(const GroupPurchaseCorp& answered) {
    for (const auto& corp : gpCorpArray_)
        if (corp && corp->corpId == answered.corpId) corp->url = answered.url;
}

void GroupPurchaseOrderWebViewController::fillCorpUrlWithCorpArray(
    const std::vector<std::shared_ptr<GroupPurchaseCorp>>& corps) {
    for (const auto& corp : corps)
        if (corp) fillCorpUrlOfGPCorp(*corp);
}

void GroupPurchaseOrderWebViewController::requestFinished(const std::shared_ptr<RequestResult>& result) {
    auto answer = std::dynamic_pointer_cast<GrpPchseCorpResult>(result);
    if (answer && answer->responseCode == 200) {
        fillCorpUrlWithCorpArray(answer->corpArray);
        if (gpCorp_ && gpCorp_->url && !gpCorp_->url->empty()) jumpToOrderWapWithGroupPurchaseCorp();
        return;
    }
    const int code = answer ? answer->responseCode : 0;
    Context& context = Context::current();
    std::string message = answer ? AuxiliaryFunc::getResponseDesWithResponseCode(code).value_or(context.text("netError"))
                                 : context.text("netError");
    AuxiliaryFunc::popAlertViewWithResponseCode(code, std::static_pointer_cast<BaseViewController>(shared_from_this()),
                                                message);
}

void GroupPurchaseOrderWebViewController::popViewAndRequestNeedUnionLoginCorpUrl() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    requestNeedUnionLoginCorpUrl();
}

void GroupPurchaseOrderWebViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    if (message == context.text("noDataReceived") || message == context.text("reLogIn") ||
        message == context.text("logInAtTheSameTime")) {
        std::weak_ptr<GroupPurchaseOrderWebViewController> weak =
            std::static_pointer_cast<GroupPurchaseOrderWebViewController>(shared_from_this());
        auto ask = [weak] {
            if (auto page = weak.lock()) page->requestNeedUnionLoginCorpUrl();
        };
        AuxiliaryFunc::handleSessionInvalid(message, index, weak, ask, [weak] {
            if (auto page = weak.lock()) page->popViewAndRequestNeedUnionLoginCorpUrl();
        }, ask);
    } else if (message == context.text("dataGetError") || message == context.text("infoOutDate")) {
        if (auto stack = navigationController()) stack->popViewController(true);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}
