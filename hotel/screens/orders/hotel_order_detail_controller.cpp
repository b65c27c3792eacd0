#include "hotel/screens/orders/hotel_order_detail_controller.h"

#include "account/records/ruza_radu.h"
#include "account/records/user_info.h"
#include "account/requests/ruza_radu_request.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/hotel_order_operate_request.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/screens/orders/order_text.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/records/place_object.h"
#include "search/records/hotel_poi.h"
#include "search/requests/poi_statistics_request.h"
#include "search/screens/loading_controller.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/base/phone_caller.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace {

using OrderText::hasText;


}  // namespace

std::shared_ptr<HotelOrderDetailController> HotelOrderDetailController::initWithHotelOrderLocal(
    std::shared_ptr<HotelOrderLocal> record, bool hidePhaseView) {
    auto screen = std::make_shared<HotelOrderDetailController>();
    screen->hotelOrderLocal = std::move(record);
    screen->hidePhaseView = hidePhaseView;
    screen->retrieveOrderStatusRequest = std::make_shared<HotelOrderRetrieveOperateRequest>(
        screen, requestAction(screen, &HotelOrderDetailController::retrieveOrderStatusRequestFinish));
    screen->retrieveOrderStatusRequest->orderids = screen->hotelOrderLocal->orderId;
    screen->cancelOrderRequest = std::make_shared<HotelOrderUpdateOperateRequest>(
        screen, requestAction(screen, &HotelOrderDetailController::cancelOrderRequestFinish));
    screen->cancelOrderRequest->orderid = screen->hotelOrderLocal->orderId;
    screen->cancelOrderRequest->action = 1;
    screen->hotelOrderDetailDataSource = std::make_shared<HotelOrderDetailDataSource>(screen->hotelOrderLocal);
    Context& context = Context::current();
    screen->hotelOrderDetailView = HotelOrderDetailView::create(
        {0, 0, context.screenWidth(), context.screenHeight() - 45}, hidePhaseView,
        std::static_pointer_cast<HotelOrderDetailViewDelegate>(screen), screen->hotelOrderDetailDataSource);
    return screen;
}

HotelOrderDetailController::~HotelOrderDetailController() = default;

void HotelOrderDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("订单详情");
    view()->addSubview(hotelOrderDetailView);
    addRightButton();
}

void HotelOrderDetailController::addRightButton() {
    Context& context = Context::current();
    if (auto& vendors = context.vendorList())
        vendor = vendors->getVendorWithKey(std::to_string(hotelOrderLocal->getVendorId()));
    if (vendor && hasText(vendor->servicePhoneNum))
        setRightButtonItemWithTitle(vendor->vendorName.value_or("") + context.text("customerService"));
}

void HotelOrderDetailController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    hotelOrderDetailView->scrollToTop();
}

void HotelOrderDetailController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("HL");
    const auto status = hotelOrderLocal->getOrderStatus();
    const kit::Date now = kit::Date::now();
    if (hotelOrderLocal->timeStamp && now.seconds - hotelOrderLocal->timeStamp->seconds > kStatusRefreshSeconds &&
        (status == HotelOrderLocal::processing || status == HotelOrderLocal::booked)) {
        hotelOrderLocal->timeStamp = now;
        retrieveOrderStatusRequest->sendHotelOrderOperateRequest();
    }
}

void HotelOrderDetailController::retrieveOrderStatusRequestFinish(
    const std::shared_ptr<HotelOrderRetrieveOperateResult>& result) {
    if (!result || result->responseCode != 200 || result->orderStatusArray.empty()) return;
    const int64_t status = result->orderStatusArray.front();
    if (status < 1 || status > 5) return;
    hotelOrderLocal->setOrderStatus(status);
    hotelOrderDetailView->updateStatusInfo();
    HotelOrderListManager::sharedHotelOrderListManager()->save();
}

void HotelOrderDetailController::showMessageAlert(const std::string& message) {
    const std::string ok = Context::current().text("ok");
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, &ok));
}

void HotelOrderDetailController::showQuestion(const std::string& message, int tag) {
    const std::string no = "否";
    auto alert = kit::AlertView::create("", message, std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                        &no, {"是"});
    alert->tag = tag;
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void HotelOrderDetailController::cancelOrderButtonClicked() {
    Context::current().addRecord("HLD");
    showQuestion("是否取消订单？\n取消后，订单将在一分钟后失效！", kCancelAlertTag);
}

void HotelOrderDetailController::deleteOrderButtonClicked() {
    Context::current().addRecord("HLG");
    showQuestion("是否删除订单？\n删除后订单不再显示，且订单状态不变。", kDeleteAlertTag);
}

void HotelOrderDetailController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    if (alert.tag != kDeleteAlertTag) return;
    Context& context = Context::current();
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (index != 1) {
        context.addRecord("HLI");
        return;
    }
    context.addRecord("HLH");
    // Deleting keeps the order out of later synchronisations; it is not cancelled on the server.
    HotelOrderListManager::sharedHotelOrderListManager()->removeObject(hotelOrderLocal);
    if (auto* stack = navigationController()) stack->popViewController(true);
    if (auto& alertView = context.autoDismissAlert()) alertView->showAlertViewWithMsg("订单删除成功");
}

void HotelOrderDetailController::alertViewDidDismiss(kit::AlertView& alert, int index) {
    if (alert.tag != kCancelAlertTag) return;
    Context& context = Context::current();
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (index != 1) {
        context.addRecord("HLF");
        return;
    }
    context.addRecord("HLE");
    if (auto loading = context.loadingAnimationView()) {
        loading->setDelegate(std::static_pointer_cast<HotelOrderDetailController>(shared_from_this()));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
    cancelOrderRequest->sendHotelOrderOperateRequest();
}

void HotelOrderDetailController::cancelOrderRequestFinish(const std::shared_ptr<HotelOrderUpdateOperateResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (result && result->responseCode == 200) {
        hotelOrderLocal->setOrderStatus(HotelOrderLocal::cancelled);
        hotelOrderDetailView->updateStatusInfo();
        HotelOrderListManager::sharedHotelOrderListManager()->save();
        return;
    }
    const auto message = result ? AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode)
                                : std::optional<std::string>(context.text("netError"));
    if (hasText(message)) showMessageAlert(*message);
}

void HotelOrderDetailController::rightButtonItemClicked(kit::Control*) {
    if (!vendor || !hasText(vendor->servicePhoneNum)) return;
    const std::string& text = *vendor->servicePhoneNum;
    const size_t first = text.find('$');
    const size_t last = text.rfind('$');
    Context& context = Context::current();
    context.addRecord("HLL-" + text.substr(0, first));
    const std::string numbers = last == std::string::npos ? text : text.substr(last + 1);
    if (auto& caller = context.phoneCaller()) caller->showCallerWithPhoneNumbers(splitPhoneNumbers(numbers), {});
}

void HotelOrderDetailController::shopNameClicked() {
    Context::current().addRecord("HLA");
    reopenHotel();
}

void HotelOrderDetailController::addressTableItemClicked(int) {
    Context& context = Context::current();
    context.addRecord("HLB");
    auto place = std::make_shared<PlaceObject>(hotelOrderLocal->hotelName.value_or(""),
                                               hotelOrderLocal->locationX.value_or(0),
                                               hotelOrderLocal->locationY.value_or(0), PlaceObject::kPlain);
    place->setAddress(hotelOrderLocal->hotelAddr);
    if (auto& sheet = context.trafficTypeView()) sheet->showWithPlaceObject(place);
}

void HotelOrderDetailController::telTableItemClicked(int) {
    Context& context = Context::current();
    context.addRecord("HLC");
    if (!hasText(hotelOrderLocal->hotelPhone)) return;
    if (auto& caller = context.phoneCaller()) caller->showCallerWithPhoneNumbers(splitPhoneNumbers(*hotelOrderLocal->hotelPhone), {});
}

void HotelOrderDetailController::createNewOrderButtonClicked() {
    Context::current().addRecord("HLK");
    reopenHotel();
}

void HotelOrderDetailController::reopenHotel() {
    Context& context = Context::current();
    auto hotel = std::make_shared<HotelPoi>();
    hotel->uuid = hotelOrderLocal->hotelPoiId;
    const double x = hotelOrderLocal->locationX.value_or(0), y = hotelOrderLocal->locationY.value_or(0);
    if (x > 0 && y > 0 && context.mapEngine())
        hotel->cityId = context.mapEngine()->getCityIdFromLonLat({static_cast<float>(x), static_cast<float>(y)});
    if (auto& statistics = context.poiStatisticsRequest())
        statistics->sendPoiStatisticsRequest(hotel->index, 1, hotelOrderLocal->hotelPoiId.value_or(""), "HL");
    const kit::Date in = hotelOrderLocal->checkInDate.value_or(kit::Date::now());
    const kit::Date out = hotelOrderLocal->checkOutDate.value_or(in.addingSeconds(86400));
    if (auto* stack = navigationController())
        stack->pushViewController(std::make_shared<LoadingController>(hotel, false, in, out), true);
}

void HotelOrderDetailController::publishRuzaRaduButtonClicked() {
    Context& context = Context::current();
    context.addRecord("HLJ");
    auto self = std::static_pointer_cast<HotelOrderDetailController>(shared_from_this());
    ruzaRaduRequest = std::make_shared<RuzaRaduRequest>(
        self, requestAction(self, &HotelOrderDetailController::ruzaRaduRequestFinishedAction));
    ruzaRaduRequest->setS(1);
    ruzaRaduRequest->setRef(std::string("POI"));
    ruzaRaduRequest->setPoiId(hotelOrderLocal->hotelPoiId);
    const double x = hotelOrderLocal->locationX.value_or(0), y = hotelOrderLocal->locationY.value_or(0);
    if (x > 0 && y > 0 && context.mapEngine())
        ruzaRaduRequest->setC(context.mapEngine()->getCityIdFromLonLat({static_cast<float>(x), static_cast<float>(y)}));
    ruzaRaduRequest->sendNewRequest();
    if (auto loading = context.loadingAnimationView()) {
        loading->setDelegate(std::static_pointer_cast<LoadingAnimationViewDelegate>(self));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
}

void HotelOrderDetailController::ruzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (!result) {
        showMessageAlert(context.text("netError"));
        return;
    }
    if (result->responseCode == 200 || result->responseCode == 201) {
        std::shared_ptr<RuzaRadu> own;
        if (!result->ruzaRaduArray.empty() && result->ruzaRaduArray.front() &&
            result->ruzaRaduArray.front()->getRuzaRaduType() >= 1)
            own = result->ruzaRaduArray.front();
        pushPublishRuzaRaduView(own);
        return;
    }
    auto message = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode);
    if (hasText(message)) showMessageAlert(*message);
}

void HotelOrderDetailController::pushPublishRuzaRaduView(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    Context& context = Context::current();
    if (hotelOrderLocal->hotelPoiStatus.value_or(0) < 0) {
        const int64_t property = hotelOrderLocal->hotelPoiProperty.value_or(0);
        const auto session = context.userSessionId();
        const bool loggedIn = session && !session->empty();
        const bool cannotEdit = ((property & 1) && loggedIn) || ((property & 2) && !loggedIn);
        auto alert = kit::AlertView::create(
            "", context.text(cannotEdit ? "invalidatePoiCannotEdit" : "invalidatePoiCannotRuzaRadu"), {}, nullptr,
            {context.text("ok")});
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        return;
    }
    auto screen = std::make_shared<PublishRuzaRaduView>(
        ruzaRadu, hotelOrderLocal->hotelPoiId, static_cast<int>(hotelOrderLocal->hotelPoiRuzaRaduMode.value_or(0)),
        std::static_pointer_cast<PublishRuzaRaduViewDelegate>(
            std::static_pointer_cast<HotelOrderDetailController>(shared_from_this())));
    if (auto* stack = navigationController()) stack->pushViewController(screen, true);
}

void HotelOrderDetailController::makeStampAction(const std::shared_ptr<RuzaRadu>&) {
    if (auto* stack = navigationController()) stack->popToViewController(this, true);
}

void HotelOrderDetailController::modalBlackBackGroundViewClosed() {
    cancelOrderRequest->cancelRequest();
    if (ruzaRaduRequest) ruzaRaduRequest->cancelRequest();
}
