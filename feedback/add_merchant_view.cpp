#include "feedback/add_merchant_view.h"

#include "app/kovra_map_init.h"
#include "engine/map_engine.h"

void AddMerchantView::selectCityWithCityId(int cityId) {
    merchantCityId = cityId;
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapEngine()) return;
    cityFieldText = context->mapEngine()->getCityNameFromCityId(cityId).value_or("");
}
