// The user's orders on each group-purchase partner's site, and optionally the hotel orders.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/screens/orders/order_list_view.h"
#include "ui/base/base_view_controller.h"

class GroupPurchaseCorp;
class GroupPurchaseCorpRequest;
class OrderListViewJumpDelegate;
class RequestResult;

class OrderListViewController : public BaseViewController,
                                public OrderListViewDataSource,
                                public OrderListViewDelegate {
public:
    OrderListViewController() = default;
    ~OrderListViewController() override;
    std::string className() const override { return "OrderListViewController"; }

    // Whether the hotel order entry is shown; set before the screen loads.
    bool showHotelEntry() const { return showHotelEntry_; }
    void setShowHotelEntry(bool show) { showHotelEntry_ = show; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void setViewWithCorpsResult(const std::shared_ptr<RequestResult>& result);
    void sendNewRequest();
    void popViewAndSendNewRequest();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    std::shared_ptr<OrderListViewJumpDelegate> getCurrentJumpDelegateWithGroupPurchaseCorp(const GroupPurchaseCorp& corp);

    int getGroupPurchaseCorpEntryCount() override;
    std::optional<std::string> getGroupPurchaseCorpEntryTitleIndex(int index) override;
    // The partner's wide logo at scale 2 when it has one (nothing when it does not decode),
    // else the skin image named by the partner's id.
    std::shared_ptr<kit::Image> getLongLogoEntryTitleIndex(int index) override;
    void groupPurchaseCorpEntryClickedWithIndex(int index) override;
    void hotelEntryClicked() override;

    const std::shared_ptr<GroupPurchaseCorpRequest>& corpsRequest() const { return corpsRequest_; }
    const std::vector<std::shared_ptr<GroupPurchaseCorp>>& corpArray() const { return corpArray_; }
    const std::shared_ptr<OrderListView>& orderListView() const { return orderListView_; }

private:
    std::shared_ptr<GroupPurchaseCorp> corpAt(int index) const;

    std::shared_ptr<GroupPurchaseCorpRequest> corpsRequest_;
    std::vector<std::shared_ptr<GroupPurchaseCorp>> corpArray_;
    std::vector<std::shared_ptr<OrderListViewJumpDelegate>> jumpDelegates_;  // [fast, united login]
    std::shared_ptr<OrderListView> orderListView_;
    bool showHotelEntry_ = false;
};
