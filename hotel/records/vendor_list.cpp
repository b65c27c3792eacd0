#include "hotel/records/vendor_list.h"

#include "context/kovra_map_init.h"
#include "engine/map_engine.h"

void VendorList::sendNewRequest() {
    if (isLoading) return;
    KovraMapInit* context = KovraMapInit::shared();
    if (context && context->mapEngine())
        cityId = context->mapEngine()->getCityIdFromCityName(context->selectedCity());
    ++requestsSent;
}
