// The order-submitted screen: the confirmed order, recorded in the local order store.
#pragma once

#include <memory>
#include <string>

#include "ui/base/base_view_controller.h"

class HotelOrder;
class HotelOrderLocal;

class HotelOrderStatusViewController : public BaseViewController {
public:
    // Sets the order's date to now and adds its record (status 1) to the store.
    static std::shared_ptr<HotelOrderStatusViewController> initWithHotelOrder(std::shared_ptr<HotelOrder> order);
    std::string className() const override { return "HotelOrderStatusViewController"; }

    void viewDidLoad() override;
    // Opens the order's detail with the booking steps shown.
    void orderDetailButtonClicked();

    std::shared_ptr<HotelOrder> hotelOrder;
    std::shared_ptr<HotelOrderLocal> hotelOrderLocal;
};
