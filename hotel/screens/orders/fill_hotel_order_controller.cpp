#include "hotel/screens/orders/fill_hotel_order_controller.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "hotel/records/hotel_order.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/screens/hotel_main_view.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/fill_hotel_order_view_data_source.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/base/phone_caller.h"
#include "ui/waiting/loading_animation_view.h"

std::shared_ptr<FillHotelOrderController> FillHotelOrderController::initWithHotelOrder(
    std::shared_ptr<HotelOrder> order) {
    auto screen = std::make_shared<FillHotelOrderController>();
    screen->hotelOrder = std::move(order);
    screen->dataSource = std::make_shared<FillHotelOrderViewDataSourceImp>(screen->hotelOrder);
    // Leaving always passes the confirmation.
    screen->setEnableSwipeRightReturn(false);
    screen->fillHotelOrderView = FillHotelOrderView::initWithDataSource(
        screen->dataSource, std::static_pointer_cast<FillHotelOrderViewDelegate>(screen));
    screen->registerNotification();
    return screen;
}

FillHotelOrderController::~FillHotelOrderController() { unregisterNotification(); }

void FillHotelOrderController::registerNotification() {
    auto self = std::static_pointer_cast<FillHotelOrderController>(shared_from_this());
    std::weak_ptr<FillHotelOrderController> weak = self;
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(self, "applicationDidEnterBackground", [weak](const kit::Notification&) {
        if (auto form = weak.lock()) form->applicationDidEnterBackground();
    });
    center.addObserver(self, "applicationWillTerminate", [weak](const kit::Notification&) {
        if (auto form = weak.lock()) form->savePhoneNumberAndFirstGuestName();
    });
}

void FillHotelOrderController::unregisterNotification() { kit::NotificationCenter::defaultCenter().removeObserver(this); }

void FillHotelOrderController::applicationDidEnterBackground() {
    if (fillHotelOrderView) fillHotelOrderView->fillCurrentEditingTextFieldsToDataSource();
    savePhoneNumberAndFirstGuestName();
}

void FillHotelOrderController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("fillOrder"));
    addBgImageView("findBgImage");
    view()->addSubview(fillHotelOrderView);
    addRightButton();
}

void FillHotelOrderController::viewDidAppear(bool animated) {
    Context::current().addRecord("HI");
    BaseViewController::viewDidAppear(animated);
}

void FillHotelOrderController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("HIH");
}

void FillHotelOrderController::addRightButton() {
    Context& context = Context::current();
    const auto& vendors = context.vendorList();
    vendor = vendors && hotelOrder ? vendors->getVendorWithKey(std::to_string(hotelOrder->vendorId)) : nullptr;
    if (vendor && vendor->reservePhoneNum && !vendor->reservePhoneNum->empty())
        setRightConfirmButtonWithTitle(context.text("phoneBook"));
}

void FillHotelOrderController::rightButtonItemClicked(kit::Control*) {
    if (!vendor || !vendor->reservePhoneNum || vendor->reservePhoneNum->empty()) return;
    Context& context = Context::current();
    auto [label, numbers] = HotelMainView::splitReservePhone(*vendor->reservePhoneNum);
    context.addRecord("HII-" + label);
    if (const auto& caller = context.phoneCaller()) caller->showCallerWithPhoneNumbers(numbers, {});
}

void FillHotelOrderController::leftButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    const std::string cancel = context.text("continueBook");
    auto alert = kit::AlertView::create("", context.text("fillUncomplete"),
                                        std::static_pointer_cast<kit::AlertViewDelegate>(
                                            std::static_pointer_cast<BaseViewController>(shared_from_this())),
                                        &cancel, {context.text("bookLater")});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void FillHotelOrderController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (index != 1) {
        context.addRecord("HIJ");
        return;
    }
    context.addRecord("HIK");
    fillHotelOrderView->fillCurrentEditingTextFieldsToDataSource();
    savePhoneNumberAndFirstGuestName();
    if (request) request->cancelRequest();
    if (auto stack = AuxiliaryFunc::mainNavigationController()) stack->popViewController(true);
}

void FillHotelOrderController::savePhoneNumberAndFirstGuestName() {
    if (!dataSource) return;
    HotelOrder::saveUserName(dataSource->firstGuestName(), dataSource->phoneNumber());
}

void FillHotelOrderController::submitOrderClicked() {
    if (!hotelOrder) return;
    Context& context = Context::current();
    context.addRecord("HIG");
    auto hold = dataSource->reservationTimeRadioViewDataSource()->checkedItemIndex();
    hotelOrder->selectedReservationTimeOptionIndex = hold > 0 ? static_cast<uint32_t>(hold) : 0;
    hotelOrder->reservationNum = static_cast<uint32_t>(dataSource->orderRoomCount());
    hotelOrder->phoneNumber = dataSource->phoneNumber();
    hotelOrder->memberCardNumer = dataSource->memberCardNumber();
    hotelOrder->guestNames = dataSource->guestNames();
    // Card data left from a guarantee never travels with an order sent from the form.
    if (hotelOrder->creditCardGuarantee) hotelOrder->creditCardGuarantee->clearCardFields();
    auto self = std::static_pointer_cast<FillHotelOrderController>(shared_from_this());
    auto action = requestAction(self, &FillHotelOrderController::hotelOrderCreateRequestFinishAction);
    if (request)
        request->setDelegate(self, action);
    else
        request = std::make_shared<HotelOrderCreateRequest>(self, action);
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
    request->sendHotelOrderCreateRequest(hotelOrder);
    context.setHotelOrderListNeedSync(true);
}

void FillHotelOrderController::showAlertView() {
    AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("netProblemAndRetry"));
}

void FillHotelOrderController::hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (!result) {
        showAlertView();
        return;
    }
    auto answered = result->hotelOrder ? result->hotelOrder : hotelOrder;
    switch (result->responseCode) {
        case 200: {
            answered->saveUserInfo();
            auto stack = AuxiliaryFunc::mainNavigationController();
            if (!stack) return;
            // Keep this screen alive while it is replaced.
            auto self = shared_from_this();
            stack->popViewController(false);
            stack->pushViewController(HotelOrderStatusViewController::initWithHotelOrder(answered), true);
            return;
        }
        case 407:
        case 408:
        case 500:
        case 821:
            if (auto text = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode))
                AuxiliaryFunc::showOkAlertViewWithMessage(*text);
            return;
        case 822:
            if (answered->phoneNumber && !answered->phoneNumber->empty())
                if (auto* stack = navigationController())
                    stack->pushViewController(SevenDayRegisterController::initWithHotelOrder(hotelOrder), true);
            return;
        case 825:
            if (auto* stack = navigationController())
                stack->pushViewController(CreditCardViewController::initWithHotelOrder(answered, request), true);
            return;
        case 826: {
            auto text = result->responseDes && !result->responseDes->empty()
                            ? result->responseDes
                            : AuxiliaryFunc::getResponseDesWithResponseCode(826);
            if (text) AuxiliaryFunc::showOkAlertViewWithMessage(*text);
            return;
        }
        default: showAlertView(); return;
    }
}
