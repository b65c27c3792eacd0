#include "channels/screens/orders/order_list_view_controller.h"

#include "channels/records/group_purchase_corp.h"
#include "channels/requests/group_purchase_corp_request.h"
#include "channels/screens/orders/order_list_jump_delegates.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/gfx/image.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"

OrderListViewController::~OrderListViewController() {
    if (corpsRequest_) corpsRequest_->cancelRequest();
}

void OrderListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("orderQuery"));
    std::weak_ptr<OrderListViewController> weak =
        std::static_pointer_cast<OrderListViewController>(shared_from_this());
    corpsRequest_ = std::make_shared<GroupPurchaseCorpRequest>(weak, [weak](const std::shared_ptr<RequestResult>& r) {
        if (auto screen = weak.lock()) screen->setViewWithCorpsResult(r);
    });
    corpsRequest_->sendNewRequest();
    if (auto loading = context.loadingAnimationView()) {
        loading->showLoadingView();
        if (loading->aiv()) view()->addSubview(loading->aiv());
    }
}

void OrderListViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MV");
}

void OrderListViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MVC");
}

void OrderListViewController::setViewWithCorpsResult(const std::shared_ptr<RequestResult>& result) {
    Context& context = Context::current();
    auto answer = std::dynamic_pointer_cast<GrpPchseCorpResult>(result);
    if (answer && answer->responseCode == 200) {
        if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
        corpArray_ = answer->corpArray;
        if (orderListView_) orderListView_->removeFromSuperview();
        auto self = std::static_pointer_cast<OrderListViewController>(shared_from_this());
        orderListView_ = OrderListView::initWithDataSource(self, self, showHotelEntry_);
        view()->addSubview(orderListView_);
        return;
    }
    const int code = answer ? answer->responseCode : 0;
    std::string message = answer ? AuxiliaryFunc::getResponseDesWithResponseCode(code).value_or(context.text("netError"))
                                 : context.text("netError");
    if (auto loading = context.loadingAnimationView()) loading->showFailPrompt(message);
    AuxiliaryFunc::popAlertViewWithResponseCode(
        code, std::static_pointer_cast<BaseViewController>(shared_from_this()), message);
}

void OrderListViewController::sendNewRequest() {
    if (!corpsRequest_) return;
    corpsRequest_->sendNewRequest();
    if (auto loading = Context::current().loadingAnimationView()) {
        if (loading->aiv()) view()->addSubview(loading->aiv());
        loading->showLoadingView();
    }
}

void OrderListViewController::popViewAndSendNewRequest() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    sendNewRequest();
}

void OrderListViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    if (message == context.text("noDataReceived") || message == context.text("reLogIn") ||
        message == context.text("logInAtTheSameTime")) {
        std::weak_ptr<OrderListViewController> weak =
            std::static_pointer_cast<OrderListViewController>(shared_from_this());
        auto resend = [weak] {
            if (auto screen = weak.lock()) screen->sendNewRequest();
        };
        AuxiliaryFunc::handleSessionInvalid(message, index, weak, resend, [weak] {
            if (auto screen = weak.lock()) screen->popViewAndSendNewRequest();
        }, resend);
    } else if (message == context.text("dataGetError") || message == context.text("infoOutDate")) {
        if (auto stack = navigationController()) stack->popViewController(true);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

std::shared_ptr<GroupPurchaseCorp> OrderListViewController::corpAt(int index) const {
    if (index < 0 || index >= static_cast<int>(corpArray_.size())) return nullptr;
    return corpArray_[static_cast<size_t>(index)];
}

int OrderListViewController::getGroupPurchaseCorpEntryCount() { return static_cast<int>(corpArray_.size()); }

std::optional<std::string> OrderListViewController::getGroupPurchaseCorpEntryTitleIndex(int index) {
    auto corp = corpAt(index);
    return corp ? corp->tips : std::nullopt;
}

std::shared_ptr<kit::Image> OrderListViewController::getLongLogoEntryTitleIndex(int index) {
    auto corp = corpAt(index);
    if (!corp) return nullptr;
    if (corp->longLogo) return kit::Image::fromBytes(*corp->longLogo, 2.0f);
    return Context::current().image(std::to_string(corp->corpId));
}

std::shared_ptr<OrderListViewJumpDelegate> OrderListViewController::getCurrentJumpDelegateWithGroupPurchaseCorp(
    const GroupPurchaseCorp& corp) {
    if (jumpDelegates_.empty()) {
        jumpDelegates_.push_back(std::make_shared<OrderListViewJumpDelegateFastPurchaseImp>(corpArray_));
        jumpDelegates_.push_back(std::make_shared<OrderListViewJumpDelegateUnionLoginImp>(corpArray_));
    }
    return corp.supportFastPurchase ? jumpDelegates_[0] : jumpDelegates_[1];
}

void OrderListViewController::groupPurchaseCorpEntryClickedWithIndex(int index) {
    auto corp = corpAt(index);
    if (!corp) return;
    Context::current().addRecord("MVA-" + corp->tips.value_or(""));
    getCurrentJumpDelegateWithGroupPurchaseCorp(*corp)->jumpWithCorpArrayIndex(index);
}

void OrderListViewController::hotelEntryClicked() {
    Context& context = Context::current();
    context.addRecord("MVB");
    const auto& openers = context.screenOpeners();
    auto screen = openers && openers->makeHotelOrderList ? openers->makeHotelOrderList() : nullptr;
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}
