#include "channels/screens/orders/order_list_jump_delegates.h"

#include "channels/records/group_purchase_corp.h"
#include "channels/screens/orders/group_purchase_order_web_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"

std::shared_ptr<GroupPurchaseCorp> OrderListViewJumpDelegateBaseImp::corpAt(int index) const {
    if (index < 0 || index >= static_cast<int>(corpArray.size())) return nullptr;
    return corpArray[static_cast<size_t>(index)];
}

void OrderListViewJumpDelegateBaseImp::jumpToCorpWapWhthGroupPurchaseCorp(const std::shared_ptr<GroupPurchaseCorp>& corp,
                                                                         bool animated) {
    auto main = AuxiliaryFunc::mainNavigationController();
    if (!main || !corp) return;
    main->pushViewController(std::make_shared<GroupPurchaseOrderWebViewController>(corpArray, corp), animated);
}

void OrderListViewJumpDelegateFastPurchaseImp::jumpWithCorpArrayIndex(int index) {
    if (auto chosen = corpAt(index)) jumpToCorpWapWhthGroupPurchaseCorp(chosen, true);
}

void OrderListViewJumpDelegateUnionLoginImp::jumpWithCorpArrayIndex(int index) {
    auto chosen = corpAt(index);
    if (!chosen) return;
    corp = chosen;
    auto session = Context::current().userSessionId();
    if (session && !session->empty()) {
        jumpToCorpWapWhthGroupPurchaseCorp(corp, true);
        return;
    }
    pushLoginRegisterView();
}

void OrderListViewJumpDelegateUnionLoginImp::pushLoginRegisterView() {
    const auto& make = Context::current().callbacks().makeLoginScreen;
    auto main = AuxiliaryFunc::mainNavigationController();
    if (!make || !main) return;
    std::weak_ptr<OrderListViewJumpDelegateUnionLoginImp> weak =
        std::static_pointer_cast<OrderListViewJumpDelegateUnionLoginImp>(shared_from_this());
    auto login = make(
        weak,
        [weak] {
            if (auto self = weak.lock()) self->nickViewAction();
        },
        [weak] {
            // The login screen passes an empty text: the page comes in animated.
            if (auto self = weak.lock()) self->loginViewAction(true);
        },
        true);
    if (login) main->pushViewController(login, true);
}

void OrderListViewJumpDelegateUnionLoginImp::nickViewAction() { jumpToCorpWapWhthGroupPurchaseCorp(corp, false); }

void OrderListViewJumpDelegateUnionLoginImp::loginViewAction(bool hasArgument) {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(false);
    jumpToCorpWapWhthGroupPurchaseCorp(corp, hasArgument);
}
