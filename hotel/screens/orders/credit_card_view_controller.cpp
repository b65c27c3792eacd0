#include "hotel/screens/orders/credit_card_view_controller.h"

#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "hotel/records/hotel_order.h"
#include "hotel/records/identify.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "kit/base/date_format.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"

namespace {

constexpr const char* kNetworkRetry = "网络状态不好，请稍后重试";

bool isBlankEntry(const std::string& text) { return text.empty(); }

}  // namespace

std::shared_ptr<CreditCardViewController> CreditCardViewController::initWithHotelOrder(
    std::shared_ptr<HotelOrder> order, std::shared_ptr<HotelOrderCreateRequest> request) {
    auto screen = std::make_shared<CreditCardViewController>();
    screen->hotelOrder = std::move(order);
    screen->hotelOrderCreateRequest = std::move(request);
    screen->takeOver();
    if (screen->hotelOrder && screen->hotelOrder->creditCardGuarantee)
        screen->hotelOrder->creditCardGuarantee->clearCardFields();
    return screen;
}

void CreditCardViewController::takeOver() {
    if (!hotelOrderCreateRequest) return;
    auto self = std::static_pointer_cast<CreditCardViewController>(shared_from_this());
    hotelOrderCreateRequest->setDelegate(self,
                                         requestAction(self, &CreditCardViewController::hotelOrderCreateRequestFinishAction));
}

double CreditCardViewController::guaranteeAmount() const {
    if (!hotelOrder) return 0;
    const auto& g = hotelOrder->creditCardGuarantee;
    if (g && g->type == "1" && hotelOrder->roomTypeDynamicInfo) return hotelOrder->roomTypeDynamicInfo->oneRoomFirstNightPrice;
    return hotelOrder->totalPrice();
}

void CreditCardViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle("信用卡担保");
    view()->setBackgroundColor(kit::Color::rgb(0xf0f0f0));
    const float width = context.screenWidth();
    scrollView = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, context.screenHeight() - 45});
    view()->addSubview(scrollView);
    float y = 8;
    char amount[64];
    std::snprintf(amount, sizeof amount, "担保金额：%g元", guaranteeAmount());
    amountLabel = std::make_shared<kit::Label>(kit::Rect{8, y, width - 16, 24});
    amountLabel->text = amount;
    amountLabel->font = kit::Font::system(15);
    amountLabel->textColor = kit::Color::orange();
    scrollView->addSubview(amountLabel);
    y += 28;
    std::string banks = "支持银行：";
    if (hotelOrder && hotelOrder->creditCardGuarantee)
        for (size_t i = 0; i < hotelOrder->creditCardGuarantee->bankList.size(); ++i)
            banks += (i ? "、" : "") + hotelOrder->creditCardGuarantee->bankList[i];
    banksLabel = std::make_shared<kit::Label>(kit::Rect{8, y, width - 16, 0});
    banksLabel->text = banks;
    banksLabel->font = kit::Font::system(13);
    banksLabel->numberOfLines = 0;
    banksLabel->setFrame({8, y, width - 16, banksLabel->sizeThatFits({width - 16, 1000}).height});
    scrollView->addSubview(banksLabel);
    y += banksLabel->frame().size.height + 8;
    auto addField = [&](const char* placeholder, kit::KeyboardType keyboard, bool secure) {
        auto field = std::make_shared<kit::TextField>(kit::Rect{8, y, width - 16, 40});
        field->placeholder = placeholder;
        field->font = kit::Font::system(15);
        field->keyboardType = keyboard;
        field->secureTextEntry = secure;
        field->setBackgroundColor(kit::Color::whiteColor());
        scrollView->addSubview(field);
        y += 48;
        return field;
    };
    cardNumberField = addField("信用卡卡号", kit::KeyboardType::NumberPad, false);
    verifyCodeField = addField("卡背面末三位", kit::KeyboardType::NumberPad, true);
    validYearField = addField("有效期年份", kit::KeyboardType::NumberPad, false);
    validMonthField = addField("有效期月份", kit::KeyboardType::NumberPad, false);
    holderField = addField("持卡人姓名", kit::KeyboardType::Default, false);
    idCardNoField = addField("身份证号", kit::KeyboardType::Default, false);
    auto submit = kit::Button::create(kit::ButtonType::Custom, {8, y, width - 16, 45});
    submit->setTitle("提交订单");
    if (auto image = context.image("hotelSearchBgImage")) submit->setBackgroundImage(image->stretchable(5, 5));
    // The background is a light box: the title is drawn in orange on it.
    submit->setTitleColor(kit::Color::orange());
    submit->setTitleFont(kit::Font::boldSystem(17));
    submit->addTarget(std::static_pointer_cast<CreditCardViewController>(shared_from_this()),
                      &CreditCardViewController::submitButtonClicked, kit::ControlEventTouchUpInside);
    scrollView->addSubview(submit);
    scrollView->setContentSize({width, y + 53});
}

void CreditCardViewController::showAlert(const std::string& message) {
    const std::string ok = Context::current().text("ok");
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, &ok));
}

void CreditCardViewController::submitButtonClicked() {
    if (!hotelOrder || !hotelOrderCreateRequest) return;
    auto g = hotelOrder->creditCardGuarantee;
    if (!g) g = hotelOrder->creditCardGuarantee = std::make_shared<CreditCardGuarantee>();
    if (isBlankEntry(cardNumberField->text()) || isBlankEntry(verifyCodeField->text()) || isBlankEntry(validYearField->text()) ||
        isBlankEntry(validMonthField->text()) || isBlankEntry(holderField->text()) || isBlankEntry(idCardNoField->text())) {
        showAlert("请填写完整的信用卡信息");
        return;
    }
    if (idCardType == "身份证" && !Identify::verify(idCardNoField->text())) {
        showAlert("请输入合法的身份证号");
        return;
    }
    if (selectedBankIndex < g->bankList.size()) g->selectedBank = g->bankList[selectedBankIndex];
    g->creditcardno = cardNumberField->text();
    g->verifycode = verifyCodeField->text();
    // The year and month travel as plain decimal numbers (no leading zero).
    g->validyear = std::to_string(std::atoi(validYearField->text().c_str()));
    g->validmonth = std::to_string(std::atoi(validMonthField->text().c_str()));
    g->cardholdername = holderField->text();
    g->idcardtype = idCardType;
    g->idcardno = idCardNoField->text();
    // A missing or past deadline: the order cannot be cancelled once made.
    std::optional<kit::Date> deadline;
    if (g->cancelDeadLine) deadline = kit::parseDate(*g->cancelDeadLine, "yyyy年MM月dd日 HH:mm");
    hotelOrder->canNotBeCancel = !deadline || deadline->seconds <= kit::Date::now().seconds;
    takeOver();
    hotelOrderCreateRequest->sendHotelOrderCreateRequest(hotelOrder);
    Context& context = Context::current();
    context.setHotelOrderListNeedSync(true);
    if (auto loading = context.loadingAnimationView()) {
        loading->setDelegate(std::static_pointer_cast<CreditCardViewController>(shared_from_this()));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
}

void CreditCardViewController::hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    const int code = result ? result->responseCode : 0;
    if (code == 200) {
        if (result->hotelOrder) result->hotelOrder->saveUserInfo();
        auto stack = AuxiliaryFunc::mainNavigationController();
        if (!stack) return;
        auto controllers = stack->viewControllers();
        for (int i = 0; i < 2 && !controllers.empty(); ++i) controllers.pop_back();
        stack->setViewControllers(controllers, false);
        stack->pushViewController(HotelOrderStatusViewController::initWithHotelOrder(result->hotelOrder), true);
        return;
    }
    // Any other outcome: the card data is typed again.
    if (hotelOrder && hotelOrder->creditCardGuarantee) hotelOrder->creditCardGuarantee->clearCardFields();
    std::optional<std::string> message;
    if (code == 826)
        message = result->responseDes && !result->responseDes->empty()
                      ? result->responseDes
                      : AuxiliaryFunc::getResponseDesWithResponseCode(code);
    else if (code == 407 || code == 408 || code == 500 || code == 821)
        message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    else
        message = kNetworkRetry;
    if (message) showAlert(*message);
}

void CreditCardViewController::modalBlackBackGroundViewClosed() {
    if (hotelOrderCreateRequest) hotelOrderCreateRequest->cancelRequest();
}

void CreditCardViewController::leftButtonItemClicked(kit::Control* sender) {
    if (hotelOrderCreateRequest) hotelOrderCreateRequest->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}
