#include "hotel/screens/orders/credit_card_view_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "hotel/records/hotel_order.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/screens/orders/credit_card_view_data_source.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/radio_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/waiting/loading_animation_view.h"

std::shared_ptr<CreditCardViewController> CreditCardViewController::initWithHotelOrder(
    std::shared_ptr<HotelOrder> order, std::shared_ptr<HotelOrderCreateRequest> request) {
    auto screen = std::make_shared<CreditCardViewController>();
    screen->hotelOrder = std::move(order);
    screen->setEnableSwipeRightReturn(false);
    screen->resetGuarantee();
    screen->hotelOrderCreateRequest = std::move(request);
    if (screen->hotelOrderCreateRequest)
        screen->hotelOrderCreateRequest->setDelegate(
            screen, requestAction(screen, &CreditCardViewController::hotelOrderCreateRequestFinishAction));
    screen->creditCardViewDataSource = std::make_shared<CreditCardViewDataSourceImp>(screen->hotelOrder);
    screen->creditCardView = CreditCardView::initWithDataSource(screen->creditCardViewDataSource,
                                                                std::static_pointer_cast<CreditCardViewDelegate>(screen));
    return screen;
}

void CreditCardViewController::resetGuarantee() {
    if (!hotelOrder || !hotelOrder->creditCardGuarantee) return;
    hotelOrder->creditCardGuarantee->clearCardFields();
}

void CreditCardViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("creditCard"));
    setRightButtonItemEnabled(false);
    addBgImageView("findBgImage");
    view()->addSubview(creditCardView);
}

void CreditCardViewController::viewDidAppear(bool animated) {
    Context::current().addRecord("HJ");
    BaseViewController::viewDidAppear(animated);
}

void CreditCardViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("HJI");
}

void CreditCardViewController::submitBtnClicked() {
    if (!hotelOrder || !hotelOrderCreateRequest || !creditCardViewDataSource) return;
    auto& guarantee = hotelOrder->creditCardGuarantee;
    if (!guarantee) guarantee = std::make_shared<CreditCardGuarantee>();
    const auto& data = *creditCardViewDataSource;
    guarantee->selectedBank = data.bankOfCardRadioViewDataSource()->checkedItemText();
    guarantee->creditcardno = data.cardNumber;
    guarantee->verifycode = data.verificationNumber;
    guarantee->validyear = data.validYear;
    guarantee->validmonth = data.validMonth;
    guarantee->cardholdername = data.ownerName;
    guarantee->idcardtype = data.typeOfCertification();
    guarantee->idcardno = data.numberOfCertification;
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
    hotelOrderCreateRequest->sendHotelOrderCreateRequest(hotelOrder);
    context.setHotelOrderListNeedSync(true);
}

void CreditCardViewController::showAlertView() { AuxiliaryFunc::showOkAlertViewWithMessage(kNetworkRetry); }

void CreditCardViewController::hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    // The card data lives only for the request that carried it, whatever the answer.
    resetGuarantee();
    if (!result) {
        // Not the network's fault, and trying again would change nothing: say what happened.
        if (hotelOrderCreateRequest && hotelOrderCreateRequest->refusedForPlainUrl())
            AuxiliaryFunc::showOkAlertViewWithMessage(kPlainOrderUrl);
        else
            showAlertView();
        return;
    }
    const int code = result->responseCode;
    if (code == 200) {
        auto answered = result->hotelOrder ? result->hotelOrder : hotelOrder;
        answered->saveUserInfo();
        auto stack = AuxiliaryFunc::mainNavigationController();
        if (!stack) return;
        auto self = shared_from_this();
        // This screen and every screen above the order form's place go, the sign-up included,
        // so the filled form cannot be sent twice.
        auto controllers = stack->viewControllers();
        size_t keep = controllers.size() >= 2 ? controllers.size() - 2 : 0;
        for (size_t i = 0; i < controllers.size(); ++i) {
            const std::string name = controllers[i]->className();
            if (name == "FillHotelOrderController" || name == "SevenDayRegisterController") {
                keep = std::min(keep, i);
                break;
            }
        }
        controllers.resize(keep);
        stack->setViewControllers(controllers, false);
        stack->pushViewController(HotelOrderStatusViewController::initWithHotelOrder(answered), true);
        return;
    }
    if (code == 407 || code == 408 || code == 500 || code == 821) {
        if (auto text = AuxiliaryFunc::getResponseDesWithResponseCode(code)) AuxiliaryFunc::showOkAlertViewWithMessage(*text);
        return;
    }
    if (code == 826) {
        auto text = result->responseDes && !result->responseDes->empty() ? result->responseDes
                                                                          : AuxiliaryFunc::getResponseDesWithResponseCode(826);
        if (text) AuxiliaryFunc::showOkAlertViewWithMessage(*text);
        return;
    }
    showAlertView();
}

void CreditCardViewController::leftButtonItemClicked(kit::Control* sender) {
    BaseViewController::leftButtonItemClicked(sender);
    if (hotelOrderCreateRequest) hotelOrderCreateRequest->cancelRequest();
}
