// The hotel order list: the stored orders as cards, synchronised once with the server.
#pragma once

#include <memory>
#include <string>

#include "hotel/screens/orders/hotel_order_list_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class HotelOrderSyncOperateRequest;
class HotelOrderSyncOperateResult;

class HotelOrderListController : public BaseViewController,
                                 public HotelOrderListViewDelegate,
                                 public LoadingAnimationViewDelegate {
public:
    static std::shared_ptr<HotelOrderListController> create();
    std::string className() const override { return "HotelOrderListController"; }

    // Sends the synchronisation when the context asks for one and there are ids to filter.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void hotelOrderSyncOperateRequestFinished(const std::shared_ptr<HotelOrderSyncOperateResult>& result);
    void modalBlackBackGroundViewClosed() override;
    void cellClickedWithIndex(int index) override;
    void rightCornerButtonClickedWithIndex(int index) override;

    std::shared_ptr<HotelOrderSyncOperateRequest> hotelOrderSyncOperateRequest;
    std::shared_ptr<HotelOrderListViewDataSource> hotelOrderListViewDataSource;
    std::shared_ptr<HotelOrderListView> hotelOrderListView;
};
