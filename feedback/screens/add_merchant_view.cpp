#include "feedback/screens/add_merchant_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"

void AddMerchantView::selectCityWithCityId(int cityId) {
    merchantCityId = cityId;
    Context& context = Context::current();
    if (!context.mapEngine()) return;
    cityFieldText = context.mapEngine()->getCityNameFromCityId(cityId).value_or("");
}

void AddMerchantView::switchHotelCity() {
    if (selectCityPushed_) return;
    auto stack = AuxiliaryFunc::mainNavigationController();
    if (!stack) return;
    selectCityPushed_ = true;
    stack->pushViewController(
        SelectCityController::initWithDelegate(std::dynamic_pointer_cast<SelectCityDelegate>(shared_from_this())), true);
}

void AddMerchantView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    selectCityPushed_ = false;
}
