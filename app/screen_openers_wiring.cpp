#include "app/screen_openers_wiring.h"

#include "context/kovra_map_init.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "hotel/screens/hotel_main_view.h"
#include "hotel/screens/orders/fill_hotel_order_controller.h"
#include "hotel/screens/orders/hotel_order_list_controller.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/distance_measuring_controller.h"
#include "mapscreen/screens/magnetic_needle_controller.h"
#include "mapscreen/screens/map_view_controller.h"
#include "personal/screens/snatch_screen_controller.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/input/merchant_type_controller.h"
#include "search/screens/loading_controller.h"
#include "search/screens/local_search_controller.h"
#include "search/screens/onmap/exhibition_result_on_map_controller.h"
#include "search/screens/onmap/film_result_on_map_controller.h"
#include "search/screens/onmap/group_purchase_result_on_map_controller.h"
#include "search/screens/onmap/show_result_on_map_controller.h"
#include "search/screens/results/hotel_cell_view.h"
#include "search/screens/search_input_view_controller.h"
#include "transit/screens/buslines/busline_detail_view.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "transit/screens/routes/details/car_detail_controller.h"
#include "transit/screens/routes/details/foot_detail_controller.h"
#include "transit/screens/routes/input/popular_place_addr_input_controller.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "transit/screens/subway/subway_screens.h"
#include "ui/base/screen_openers.h"

void wireScreenOpeners(ScreenOpeners& openers) {
    // Openers of the shared map view.
    openers.mapScreenNavigation = []() -> kit::NavigationController* {
        KovraMapInit* context = KovraMapInit::shared();
        if (!context || !context->mapViewController()) return nullptr;
        return context->mapViewController()->navigationController();
    };
    openers.searchInput = [] { return std::make_shared<SearchInputViewController>(std::nullopt, nullptr); };
    openers.trafficSearch = [] { return std::make_shared<TrafficSearchController>(0); };
    openers.showTrafficTypes = [](std::shared_ptr<PlaceObject> place) {
        KovraMapInit* context = KovraMapInit::shared();
        if (context && context->trafficTypeView()) context->trafficTypeView()->showWithPlaceObject(place);
    };
    openers.poiDetail = [](std::shared_ptr<Poi> poi, bool shouldReplace) {
        return std::make_shared<CommonPoiDetailController>(std::move(poi), shouldReplace, false);
    };
    openers.subwayMap = [](int cityId) { return std::make_shared<SubwayMapViewController>(cityId); };
    openers.subwayCityList = [](bool needPopToRootView) {
        return std::make_shared<SubwayCityListViewController>(needPopToRootView);
    };
    openers.snatchScreen = [](std::shared_ptr<kit::Image> mapPicture) {
        return std::make_shared<SnatchScreenController>(std::move(mapPicture));
    };
    openers.distanceMeasuring = [] { return std::make_shared<DistanceMeasuringController>(); };
    openers.magneticNeedle = [] { return std::make_shared<MagneticNeedleController>(); };
    wireMoreScreenOpeners(openers);

    // Openers between subsystems' screens.
    openers.makeHotelDetail = [](std::shared_ptr<Poi> hotel, bool shouldReplace, bool showRightButton,
                                 kit::Date checkIn, kit::Date checkOut) -> std::shared_ptr<BaseViewController> {
        return std::make_shared<HotelDetailViewController>(std::move(hotel), shouldReplace, showRightButton, checkIn,
                                                           checkOut);
    };
    openers.makeHotelOrderForm = [](std::shared_ptr<HotelOrder> order) -> std::shared_ptr<BaseViewController> {
        return FillHotelOrderController::initWithHotelOrder(std::move(order));
    };
    openers.makeHotelHome = [](int cityId) -> std::shared_ptr<BaseViewController> {
        return std::make_shared<HotelMainView>(cityId);
    };
    openers.makePlaceDetail = [](std::shared_ptr<Poi> poi, bool shouldReplace) -> std::shared_ptr<BaseViewController> {
        return std::make_shared<LoadingController>(std::move(poi), shouldReplace);
    };
    openers.makeReviewedPlaceDetail = [](std::shared_ptr<Poi> poi, bool showRecommandPoi,
                                         std::weak_ptr<UpdateRuzaRaduDelegate> reviewListener)
        -> std::shared_ptr<BaseViewController> {
        auto screen = std::make_shared<LoadingController>(std::move(poi), false, showRecommandPoi);
        screen->updateRuzaRaduDelegate = std::move(reviewListener);
        return screen;
    };
    openers.makePlaceRowView = [](std::shared_ptr<Poi> poi) -> std::shared_ptr<kit::View> {
        return HotelCellView::initWithDataSource(PoiCellViewDataSource::initWithPoi(std::move(poi), false), false);
    };
    openers.makeNearbySearch = [](std::shared_ptr<PlaceObject> place,
                                  bool fromMainPage) -> std::shared_ptr<BaseViewController> {
        return LocalSearchController::initWithPlaceObject(std::move(place), fromMainPage);
    };
    openers.loadMerchantTypes = [](const std::string& fileName) -> std::shared_ptr<FilterDataSource> {
        return MerchantTypeDataSource::initWithFile(MerchantTypeDataSource::resourcePath(fileName));
    };
    openers.makeMerchantTypePicker = [](std::shared_ptr<FilterDataSource> tree,
                                        std::function<void(int, int)> chosen) -> std::shared_ptr<BaseViewController> {
        // The picker keeps its listener while it shows; the caller's callback holds the caller weakly.
        class Listener : public MerchantTypeControllerProtocol {
        public:
            explicit Listener(std::function<void(int, int)> chosen) : chosen_(std::move(chosen)) {}
            void filterFinishedWithMainIndex(int mainIndex, int subIndex) override {
                if (chosen_) chosen_(mainIndex, subIndex);
            }

        private:
            std::function<void(int, int)> chosen_;
        };
        auto categories = std::dynamic_pointer_cast<MerchantTypeDataSource>(tree);
        if (!categories) return nullptr;
        return MerchantTypeController::initWithDataSouce(categories, std::make_shared<Listener>(std::move(chosen)));
    };
    openers.makeHotelOrderList = []() -> std::shared_ptr<BaseViewController> {
        HotelMainView::getCheckDate();
        return HotelOrderListController::create();
    };
    openers.makeGroupPurchaseResultOnMap =
        [](std::vector<std::shared_ptr<GroupPurchase>> results, int baseIndex, bool isList, std::string flt,
           std::string scope, kit::Point location, int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace,
           std::string title, std::string nextClass) -> std::shared_ptr<BaseViewController> {
        auto screen = GroupPurchaseResultOnMapController::initWithResultArray(
            std::move(results), baseIndex, isList, std::move(flt), std::move(scope), location, firstIndexInArray,
            std::move(specifyPlace));
        screen->setTitleText(std::move(title));
        screen->setNextClass(std::move(nextClass));
        return screen;
    };

    openers.makeBookmarkedPlaceLoading = [](std::shared_ptr<Poi> poi) -> std::shared_ptr<BaseViewController> {
        return std::make_shared<LoadingController>(std::move(poi), true, false);
    };
    openers.makeBuslineDetail = [](std::shared_ptr<BusLine> line) -> std::shared_ptr<BaseViewController> {
        return BuslineDetailView::initWithBusline(std::move(line));
    };
    openers.makeTrafficPlanDetail = [](std::shared_ptr<TrafficPlan> plan) -> std::shared_ptr<BaseViewController> {
        if (!plan) return nullptr;
        const int type = plan->trafficPlanType;
        std::vector<std::shared_ptr<TrafficPlan>> plans{std::move(plan)};
        switch (type) {
            case 2: return BusDetailController::initWithTrafficPlanArray(std::move(plans), 0);
            case 3: return CarDetailController::initWithTrafficPlanArray(std::move(plans), 0);
            case 1: return FootDetailController::initWithTrafficPlanArray(std::move(plans), 0);
            default: return nullptr;
        }
    };
    openers.makePopularPlaceAddrInput = [](std::weak_ptr<SetTextLocationProtocol> delegate, int cityId,
                                           std::string searchText) -> std::shared_ptr<BaseViewController> {
        return PopularPlaceAddrInputController::initWithDelegate(std::move(delegate), cityId, std::move(searchText));
    };
    openers.makeShowResultOnMap = [](std::vector<std::shared_ptr<Show>> results, int baseIndex, bool isList,
                                     int firstIndexInArray, std::shared_ptr<PlaceObject> basePlace,
                                     std::string title) -> std::shared_ptr<BaseViewController> {
        auto screen = ShowResultOnMapController::initWithResultArray(std::move(results), baseIndex, isList,
                                                                     firstIndexInArray, std::move(basePlace));
        screen->setTitleText(std::move(title));
        return screen;
    };
    openers.makeExhibitionResultOnMap = [](std::vector<std::shared_ptr<Exhibition>> results, int baseIndex,
                                           bool isList, int firstIndexInArray, std::shared_ptr<PlaceObject> basePlace,
                                           std::string title) -> std::shared_ptr<BaseViewController> {
        auto screen = ExhibitionResultOnMapController::initWithResultArray(std::move(results), baseIndex, isList,
                                                                           firstIndexInArray, std::move(basePlace));
        screen->setTitleText(std::move(title));
        return screen;
    };
    openers.makeFilmResultOnMap = [](std::vector<std::shared_ptr<Film>> results, int baseIndex, bool isList,
                                     std::string flt, std::string scope, int timeIndex, kit::Point location,
                                     int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace,
                                     std::string title) -> std::shared_ptr<BaseViewController> {
        auto screen = FilmResultOnMapController::initWithResultArray(std::move(results), baseIndex, isList,
                                                                     std::move(flt), std::move(scope), timeIndex,
                                                                     location, firstIndexInArray,
                                                                     std::move(specifyPlace));
        screen->setTitleText(std::move(title));
        return screen;
    };
}
