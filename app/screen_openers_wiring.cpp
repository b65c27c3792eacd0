#include "app/screen_openers_wiring.h"

#include "hotel/screens/hotel_detail_view_controller.h"
#include "hotel/screens/hotel_main_view.h"
#include "search/screens/loading_controller.h"
#include "search/screens/local_search_controller.h"
#include "ui/base/screen_openers.h"

void wireScreenOpeners(ScreenOpeners& openers) {
    // Openers of the shared map view.

    // Openers between subsystems' screens.
    openers.makeHotelDetail = [](std::shared_ptr<Poi> hotel, bool shouldReplace, bool showRightButton,
                                 kit::Date checkIn, kit::Date checkOut) -> std::shared_ptr<BaseViewController> {
        return std::make_shared<HotelDetailViewController>(std::move(hotel), shouldReplace, showRightButton, checkIn,
                                                           checkOut);
    };
    openers.makeHotelHome = [](int cityId) -> std::shared_ptr<BaseViewController> {
        return std::make_shared<HotelMainView>(cityId);
    };
    openers.makePlaceDetail = [](std::shared_ptr<Poi> poi, bool shouldReplace) -> std::shared_ptr<BaseViewController> {
        return std::make_shared<LoadingController>(std::move(poi), shouldReplace);
    };
    openers.makeNearbySearch = [](std::shared_ptr<PlaceObject> place,
                                  bool fromMainPage) -> std::shared_ptr<BaseViewController> {
        return LocalSearchController::initWithPlaceObject(std::move(place), fromMainPage);
    };
}
