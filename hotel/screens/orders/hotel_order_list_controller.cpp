#include "hotel/screens/orders/hotel_order_list_controller.h"

#include "context/context.h"
#include "hotel/requests/hotel_order_operate_request.h"
#include "hotel/screens/orders/hotel_order_detail_controller.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/records/place_object.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace {

// The texts begin with an object replacement character, as the alerts have always shown them.
constexpr const char* kSyncSucceeded = "\xEF\xBF\xBC酒店订单更新成功";
constexpr const char* kSyncFailed = "\xEF\xBF\xBC酒店订单更新失败";

}  // namespace

std::shared_ptr<HotelOrderListController> HotelOrderListController::create() {
    auto screen = std::make_shared<HotelOrderListController>();
    screen->hotelOrderSyncOperateRequest = std::make_shared<HotelOrderSyncOperateRequest>(
        screen, requestAction(screen, &HotelOrderListController::hotelOrderSyncOperateRequestFinished));
    screen->hotelOrderListViewDataSource = std::make_shared<HotelOrderListViewDataSource>();
    Context& context = Context::current();
    screen->hotelOrderListView = std::make_shared<HotelOrderListView>(
        kit::Rect{0, 0, context.screenWidth(), context.screenHeight() - 45}, screen->hotelOrderListViewDataSource,
        std::static_pointer_cast<HotelOrderListViewDelegate>(screen));
    return screen;
}

void HotelOrderListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("酒店订单");
    view()->addSubview(hotelOrderListView);
    Context& context = Context::current();
    const std::string ids = hotelOrderListViewDataSource->hotelOrderListManager->getAllOrderId();
    if (!context.getHotelOrderListNeedSync() || ids.empty()) return;
    hotelOrderSyncOperateRequest->idfilter = ids;
    hotelOrderSyncOperateRequest->sendHotelOrderOperateRequest();
    if (auto loading = context.loadingAnimationView()) {
        loading->setDelegate(std::static_pointer_cast<HotelOrderListController>(shared_from_this()));
        loading->showModalBlackBgWithCancelBtnLoadingViewWithText("酒店订单更新中,请稍候...");
    }
}

void HotelOrderListController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* stack = navigationController()) stack->setNavigationBarHidden(false, true);
    hotelOrderListView->reloadSubView();
}

void HotelOrderListController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("HM");
}

void HotelOrderListController::hotelOrderSyncOperateRequestFinished(
    const std::shared_ptr<HotelOrderSyncOperateResult>& result) {
    Context& context = Context::current();
    const bool succeeded = result && result->responseCode == 200;
    if (auto& alert = context.autoDismissAlert()) alert->showAlertViewWithMsg(succeeded ? kSyncSucceeded : kSyncFailed);
    if (succeeded) {
        context.setHotelOrderListNeedSync(false);
        hotelOrderListViewDataSource->hotelOrderListManager->addSyncedObjects(result->orderArray);
    }
    hotelOrderListView->reloadSubView();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
}

void HotelOrderListController::modalBlackBackGroundViewClosed() { hotelOrderSyncOperateRequest->cancelRequest(); }

void HotelOrderListController::cellClickedWithIndex(int index) {
    if (index < 0) return;
    auto record = hotelOrderListViewDataSource->hotelOrderListManager->getHotelOrderWithIndex(static_cast<size_t>(index));
    if (!record) return;
    Context::current().addRecord("HMB");
    if (auto* stack = navigationController())
        stack->pushViewController(HotelOrderDetailController::initWithHotelOrderLocal(record, true), true);
}

void HotelOrderListController::rightCornerButtonClickedWithIndex(int index) {
    if (index < 0) return;
    auto card = hotelOrderListViewDataSource->getSingleHotelOrderViewDataSourceWithIndex(static_cast<size_t>(index));
    if (!card) return;
    Context& context = Context::current();
    context.addRecord("HMA");
    auto place = std::make_shared<PlaceObject>(card->getHotelName().value_or(""), card->getLocationX(),
                                               card->getLocationY(), PlaceObject::kPlain);
    place->setAddress(card->getHotelAddress());
    if (auto& sheet = context.trafficTypeView()) sheet->showWithPlaceObject(place);
}
