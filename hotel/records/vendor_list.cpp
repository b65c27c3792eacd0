/*
 * Refreshes cityId from the selected city through the map engine and counts the request, doing
 * nothing while a load is running.
 */
#include "hotel/records/vendor_list.h"

#include "context/context.h"
#include "engine/map_engine.h"

void VendorList::sendNewRequest() {
    if (isLoading) return;
    Context& context = Context::current();
    if (context.mapEngine())
        cityId = context.mapEngine()->getCityIdFromCityName(context.selectedCity());
    ++requestsSent;
}
