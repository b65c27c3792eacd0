// The credit-card guarantee screen: the amount, the cancellation terms and the card form; a
// submit sends the order again with the card, and the card data is cleared after every answer.
#pragma once

#include <memory>
#include <string>

#include "hotel/screens/orders/credit_card_view.h"
#include "ui/base/base_view_controller.h"

class CreditCardViewDataSourceImp;
class HotelOrder;
class HotelOrderCreateRequest;
class HotelOrderResult;

class CreditCardViewController : public BaseViewController, public CreditCardViewDelegate {
public:
    static constexpr const char* kNetworkRetry = "网络状态不好，请稍后重试";
    // The card was not sent: the order service's address is not a secure (HTTPS) one.
    static constexpr const char* kPlainOrderUrl = "订单服务地址不是安全连接(https)，信用卡信息未发送";

    // Takes the request over (its delegate and finish action point here) and clears the
    // entered fields of the order's guarantee.
    static std::shared_ptr<CreditCardViewController> initWithHotelOrder(
        std::shared_ptr<HotelOrder> order, std::shared_ptr<HotelOrderCreateRequest> request);
    std::string className() const override { return "CreditCardViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The form passed its checks: the guarantee takes the entries and the order goes again.
    void submitBtnClicked() override;
    void hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result);
    // The eight entered fields of the guarantee become nothing; the answer's terms stay.
    void resetGuarantee();
    void showAlertView();
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    std::shared_ptr<HotelOrder> hotelOrder;
    std::shared_ptr<HotelOrderCreateRequest> hotelOrderCreateRequest;
    std::shared_ptr<CreditCardViewDataSourceImp> creditCardViewDataSource;
    std::shared_ptr<CreditCardView> creditCardView;
};
