/*
 * Stores the city id chosen on the select-city screen in hotelCityId, and records "HAB" with the
 * context services when the hotel city is switched.
 */
#include "hotel/hotel_main_view.h"

#include "app/context_services.h"

void HotelMainView::selectCityWithCityId(int cityId) { hotelCityId = cityId; }

void HotelMainView::switchHotelCity() { ContextServices::shared().addRecord("HAB"); }
