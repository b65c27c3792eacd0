// The credit-card guarantee: card data for the demanded guarantee, then the order again over HTTPS.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/controls/text_field.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class HotelOrder;
class HotelOrderCreateRequest;
class HotelOrderResult;

namespace kit {
class Button;
class Label;
class ScrollView;
}  // namespace kit

class CreditCardViewController : public BaseViewController, public LoadingAnimationViewDelegate {
public:
    // Takes the request over (its delegate and finish action point here) and clears the seven
    // card fields of the order's guarantee.
    static std::shared_ptr<CreditCardViewController> initWithHotelOrder(
        std::shared_ptr<HotelOrder> order, std::shared_ptr<HotelOrderCreateRequest> request);
    std::string className() const override { return "CreditCardViewController"; }

    void viewDidLoad() override;
    // The amount the guarantee covers: one room's first night for type "1", else the total.
    double guaranteeAmount() const;
    // Copies the entries into the guarantee, checks them and sends the order again.
    void submitButtonClicked();
    void hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result);
    void modalBlackBackGroundViewClosed() override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    std::shared_ptr<HotelOrder> hotelOrder;
    std::shared_ptr<HotelOrderCreateRequest> hotelOrderCreateRequest;
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Label> amountLabel, banksLabel;
    // Card number, verification code, expiry year, expiry month, holder, certificate number.
    std::shared_ptr<kit::TextField> cardNumberField, verifyCodeField, validYearField, validMonthField, holderField,
        idCardNoField;
    // "身份证", "护照" or "其他".
    std::string idCardType = "身份证";
    size_t selectedBankIndex = 0;

private:
    void takeOver();
    void showAlert(const std::string& message);
};
