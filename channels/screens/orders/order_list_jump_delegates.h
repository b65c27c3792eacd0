// How a partner row of the order list opens the partner's order page: at once for partners with
// fast purchase, after a login for the ones that need the united login.
#pragma once

#include <memory>
#include <vector>

class GroupPurchaseCorp;

class OrderListViewJumpDelegate {
public:
    virtual ~OrderListViewJumpDelegate() = default;
    // An index outside the list does nothing.
    virtual void jumpWithCorpArrayIndex(int index) = 0;
};

class OrderListViewJumpDelegateBaseImp : public OrderListViewJumpDelegate,
                                         public std::enable_shared_from_this<OrderListViewJumpDelegateBaseImp> {
public:
    explicit OrderListViewJumpDelegateBaseImp(std::vector<std::shared_ptr<GroupPurchaseCorp>> corpArray)
        : corpArray(std::move(corpArray)) {}
    // Pushes the partner's order page on the main navigation stack.
    void jumpToCorpWapWhthGroupPurchaseCorp(const std::shared_ptr<GroupPurchaseCorp>& corp, bool animated);

    std::vector<std::shared_ptr<GroupPurchaseCorp>> corpArray;

protected:
    std::shared_ptr<GroupPurchaseCorp> corpAt(int index) const;
};

class OrderListViewJumpDelegateFastPurchaseImp : public OrderListViewJumpDelegateBaseImp {
public:
    using OrderListViewJumpDelegateBaseImp::OrderListViewJumpDelegateBaseImp;
    void jumpWithCorpArrayIndex(int index) override;
};

class OrderListViewJumpDelegateUnionLoginImp : public OrderListViewJumpDelegateBaseImp {
public:
    using OrderListViewJumpDelegateBaseImp::OrderListViewJumpDelegateBaseImp;
    void jumpWithCorpArrayIndex(int index) override;
    void pushLoginRegisterView();
    void nickViewAction();
    void loginViewAction(bool hasArgument);

    // The partner being opened.
    std::shared_ptr<GroupPurchaseCorp> corp;
};
