// The order form, in its least form: guest name, phone and room count, one request for its life.
#pragma once

#include <memory>
#include <string>

#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class HotelOrder;
class HotelOrderCreateRequest;
class HotelOrderResult;

namespace kit {
class TextField;
}

class FillHotelOrderController : public BaseViewController, public LoadingAnimationViewDelegate {
public:
    static std::shared_ptr<FillHotelOrderController> initWithHotelOrder(std::shared_ptr<HotelOrder> order);
    FillHotelOrderController() = default;
    ~FillHotelOrderController() override;
    std::string className() const override { return "FillHotelOrderController"; }

    void viewDidLoad() override;
    // Takes its request back from a guarantee screen that was left.
    void viewWillAppear(bool animated) override;
    // Fills the order (room count, first arrival option, phone, guest) and sends it.
    void submitButtonClicked();
    void hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result);
    void modalBlackBackGroundViewClosed() override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    // The first guest name and phone as typed become the cached guest data.
    void saveTypedGuest();

    std::shared_ptr<HotelOrder> hotelOrder;
    std::shared_ptr<HotelOrderCreateRequest> hotelOrderCreateRequest;
    std::shared_ptr<kit::TextField> guestNameField, phoneNumberField;
    // Rooms asked for; starts at the least the package allows (at least 1).
    uint32_t roomCount = 1;

private:
    void showAlert(const std::string& message);
};
