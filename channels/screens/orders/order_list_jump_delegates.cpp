#include "channels/screens/orders/order_list_jump_delegates.h"

#include "channels/records/group_purchase_corp.h"
#include "channels/screens/orders/group_purchase_order_web_view_controller.h"
#include "channels/screens/purchase_login.h"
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
    auto main = AuxiliaryFunc::mainNavigationController();
    if (!main) return;
    if (auto login = makePurchaseLoginScreen(
            std::static_pointer_cast<OrderListViewJumpDelegateUnionLoginImp>(shared_from_this())))
        main->pushViewController(login, true);
}

void OrderListViewJumpDelegateUnionLoginImp::nickViewAction() { jumpToCorpWapWhthGroupPurchaseCorp(corp, false); }

void OrderListViewJumpDelegateUnionLoginImp::loginViewAction(bool hasArgument) {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(false);
    jumpToCorpWapWhthGroupPurchaseCorp(corp, hasArgument);
}
