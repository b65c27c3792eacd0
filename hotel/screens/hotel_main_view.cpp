#include "hotel/screens/hotel_main_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"

void HotelMainView::selectCityWithCityId(int cityId) { hotelCityId = cityId; }

void HotelMainView::switchHotelCity() {
    if (selectCityPushed_) return;
    auto stack = AuxiliaryFunc::mainNavigationController();
    if (!stack) return;
    selectCityPushed_ = true;
    stack->pushViewController(
        SelectCityController::initWithDelegate(std::dynamic_pointer_cast<SelectCityDelegate>(shared_from_this())), true);
    Context::current().addRecord("HAB");
}

void HotelMainView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    selectCityPushed_ = false;
}
