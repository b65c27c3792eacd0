// The order-submitted screen: the order recorded in the local order store at once, the headline,
// the order box leading to its detail, and the latest arrival time.
#pragma once

#include <memory>
#include <string>

#include "ui/base/base_view_controller.h"

class HotelOrder;
class HotelOrderLocal;

class HotelOrderStatusViewDataSource {
public:
    virtual ~HotelOrderStatusViewDataSource() = default;
    virtual std::string hotelName() = 0;
    virtual std::string hotelOrderDescription() = 0;
    virtual std::string latestArrivalTime() = 0;
};

class HotelOrderStatusViewController : public BaseViewController, public HotelOrderStatusViewDataSource {
public:
    // Sets the order's date to now and adds its record (status 1) first in the store.
    static std::shared_ptr<HotelOrderStatusViewController> initWithHotelOrder(std::shared_ptr<HotelOrder> order);
    std::string className() const override { return "HotelOrderStatusViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::string hotelName() override;
    // The facts line of the booked package.
    std::string hotelOrderDescription() override;
    // The chosen hold-until time as "yyyy年MM月dd日HH:mm"; empty without one.
    std::string latestArrivalTime() override;
    // The order box: the detail takes this screen's place.
    void p_orderDetailButtonClicked();

    std::shared_ptr<HotelOrder> hotelOrder;
    std::shared_ptr<HotelOrderLocal> orderLocal;
    std::weak_ptr<HotelOrderStatusViewDataSource> dataSource;

private:
    void p_addHotelOrderLocal();
    void p_initView();
    std::shared_ptr<kit::View> p_getOrderAndTipView();
    std::shared_ptr<kit::View> p_getOrderInfomationViewWithParentViewWidth(float width);
    std::shared_ptr<kit::View> p_getTipViewWithParentViewWidth(float width);
};
