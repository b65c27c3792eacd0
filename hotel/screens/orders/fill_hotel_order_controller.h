// The hotel order form screen: the form over its values, the phone-booking button, the leave
// confirmation, and the submit whose answer leads on (status, membership, guarantee or a message).
#pragma once

#include <memory>
#include <string>

#include "hotel/screens/orders/fill_hotel_order_view.h"
#include "ui/base/base_view_controller.h"

class FillHotelOrderViewDataSourceImp;
class HotelOrder;
class HotelOrderCreateRequest;
class HotelOrderResult;
class Vendor;

class FillHotelOrderController : public BaseViewController, public FillHotelOrderViewDelegate {
public:
    static std::shared_ptr<FillHotelOrderController> initWithHotelOrder(std::shared_ptr<HotelOrder> order);
    FillHotelOrderController() = default;
    ~FillHotelOrderController() override;
    std::string className() const override { return "FillHotelOrderController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The form passed every check: the order takes the form's values and is sent.
    void submitOrderClicked() override;
    void hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result);
    // The form's first guest name and mobile number become the remembered contact.
    void savePhoneNumberAndFirstGuestName();
    void addRightButton();
    void rightButtonItemClicked(kit::Control* sender) override;
    // Back always asks first.
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void showAlertView();

    std::shared_ptr<HotelOrder> hotelOrder;
    std::shared_ptr<FillHotelOrderView> fillHotelOrderView;
    std::shared_ptr<FillHotelOrderViewDataSourceImp> dataSource;
    // Made on the first submit, kept for the life of the screen.
    std::shared_ptr<HotelOrderCreateRequest> request;
    std::shared_ptr<Vendor> vendor;

private:
    void registerNotification();
    void unregisterNotification();
    void applicationDidEnterBackground();
};
