#include "hotel/screens/orders/fill_hotel_order_controller.h"

#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "hotel/records/hotel_order.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_field.h"
#include "search/records/hotel_poi.h"

std::shared_ptr<FillHotelOrderController> FillHotelOrderController::initWithHotelOrder(
    std::shared_ptr<HotelOrder> order) {
    auto screen = std::make_shared<FillHotelOrderController>();
    screen->hotelOrder = std::move(order);
    if (screen->hotelOrder && screen->hotelOrder->roomTypeDynamicInfo)
        screen->roomCount = static_cast<uint32_t>(std::max(1, screen->hotelOrder->roomTypeDynamicInfo->numOfLeastOrder));
    auto self = screen;
    screen->hotelOrderCreateRequest = std::make_shared<HotelOrderCreateRequest>(
        self, requestAction(self, &FillHotelOrderController::hotelOrderCreateRequestFinishAction));
    // What is typed survives the application going away.
    std::weak_ptr<FillHotelOrderController> weak = screen;
    auto& center = kit::NotificationCenter::defaultCenter();
    for (const char* name : {"applicationDidEnterBackground", "applicationWillTerminate"})
        center.addObserver(screen, name, [weak](const kit::Notification&) {
            if (auto form = weak.lock()) form->saveTypedGuest();
        });
    return screen;
}

void FillHotelOrderController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle("填写订单");
    view()->setBackgroundColor(kit::Color::rgb(0xf0f0f0));
    const float width = context.screenWidth();
    float y = 8;
    auto title = std::make_shared<kit::Label>(kit::Rect{8, y, width - 16, 24});
    if (hotelOrder && hotelOrder->hotelPoi) title->text = hotelOrder->hotelPoi->name;
    title->font = kit::Font::system(16);
    view()->addSubview(title);
    y += 32;
    auto addField = [&](const char* placeholder, kit::KeyboardType keyboard, const std::string& text) {
        auto field = std::make_shared<kit::TextField>(kit::Rect{8, y, width - 16, 40});
        field->placeholder = placeholder;
        field->font = kit::Font::system(15);
        field->keyboardType = keyboard;
        field->setBackgroundColor(kit::Color::whiteColor());
        field->setText(text);
        view()->addSubview(field);
        y += 48;
        return field;
    };
    guestNameField = addField("入住人姓名", kit::KeyboardType::Default, HotelOrder::getCachedUserName().value_or(""));
    phoneNumberField = addField("联系手机", kit::KeyboardType::NumberPad, HotelOrder::getCachedPhoneNumber().value_or(""));
    auto submit = kit::Button::create(kit::ButtonType::Custom, {8, y, width - 16, 45});
    submit->setTitle("提交订单");
    if (auto image = context.image("hotelSearchBgImage")) submit->setBackgroundImage(image->stretchable(5, 5));
    // The background is a light box: the title is drawn in orange on it.
    submit->setTitleColor(kit::Color::orange());
    submit->setTitleFont(kit::Font::boldSystem(17));
    submit->addTarget(std::static_pointer_cast<FillHotelOrderController>(shared_from_this()),
                      &FillHotelOrderController::submitButtonClicked, kit::ControlEventTouchUpInside);
    view()->addSubview(submit);
}

void FillHotelOrderController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    auto self = std::static_pointer_cast<FillHotelOrderController>(shared_from_this());
    hotelOrderCreateRequest->setDelegate(self,
                                         requestAction(self, &FillHotelOrderController::hotelOrderCreateRequestFinishAction));
}

void FillHotelOrderController::showAlert(const std::string& message) {
    const std::string ok = Context::current().text("ok");
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, &ok));
}

void FillHotelOrderController::submitButtonClicked() {
    if (!hotelOrder) return;
    hotelOrder->selectedReservationTimeOptionIndex = 0;
    hotelOrder->reservationNum = roomCount;
    hotelOrder->phoneNumber = phoneNumberField->text();
    hotelOrder->guestNames = {guestNameField->text()};
    hotelOrderCreateRequest->sendHotelOrderCreateRequest(hotelOrder);
    Context& context = Context::current();
    context.setHotelOrderListNeedSync(true);
    if (auto loading = context.loadingAnimationView()) {
        loading->setDelegate(std::static_pointer_cast<FillHotelOrderController>(shared_from_this()));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
}

void FillHotelOrderController::hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    const int code = result ? result->responseCode : 0;
    auto* stack = navigationController();
    switch (code) {
        case 200:
            result->hotelOrder->saveUserInfo();
            if (stack) stack->pushViewController(HotelOrderStatusViewController::initWithHotelOrder(result->hotelOrder), true);
            return;
        case 822:
            if (stack && result->hotelOrder && result->hotelOrder->phoneNumber && !result->hotelOrder->phoneNumber->empty())
                stack->pushViewController(SevenDayRegisterController::initWithHotelOrder(result->hotelOrder), true);
            return;
        case 825:
            if (stack)
                stack->pushViewController(
                    CreditCardViewController::initWithHotelOrder(result->hotelOrder, hotelOrderCreateRequest), true);
            return;
        case 826: {
            auto message = result->responseDes && !result->responseDes->empty()
                               ? result->responseDes
                               : AuxiliaryFunc::getResponseDesWithResponseCode(code);
            if (message) showAlert(*message);
            return;
        }
        case 407:
        case 408:
        case 500:
        case 821:
            if (auto message = AuxiliaryFunc::getResponseDesWithResponseCode(code)) showAlert(*message);
            return;
        default: showAlert(context.text("netProblemAndRetry")); return;
    }
}

void FillHotelOrderController::modalBlackBackGroundViewClosed() { hotelOrderCreateRequest->cancelRequest(); }

FillHotelOrderController::~FillHotelOrderController() { kit::NotificationCenter::defaultCenter().removeObserver(this); }

void FillHotelOrderController::saveTypedGuest() {
    if (!guestNameField || !phoneNumberField) return;
    HotelOrder::saveUserName(guestNameField->text(), phoneNumberField->text());
}

void FillHotelOrderController::leftButtonItemClicked(kit::Control* sender) {
    hotelOrderCreateRequest->cancelRequest();
    saveTypedGuest();
    BaseViewController::leftButtonItemClicked(sender);
}
