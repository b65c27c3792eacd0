/*
 * Shows places and hotels on the shared map. The data source gives each place's location and pin
 * image, and stamps each place with its index in the whole list. The controller keeps its own copy
 * of the places to build bubbles and chosen places. It logs appear, disappear, detail and traffic
 * events. On a detail tap it pops back past the matching list or detail screen and pushes a
 * loading screen. A pop-to-root flag taken over in viewDidAppear changes what the back button
 * does.
 */
#include "search/screens/onmap/poi_result_on_map_controller.h"

#include <cstdio>

#include "context/data_extensions.h"
#include "search/records/hotel_poi.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/context.h"
#include "mapscreen/mapview/map_view.h"
#include "search/screens/loading_controller.h"
#include "search/screens/results/result_places.h"
#include "search/requests/poi_statistics_request.h"
#include "search/records/description.h"

MapPoint PoiResultOnMapViewDataSource::location(int index) const {
    if (index < 0 || index >= resultCount()) return {};
    const auto& poi = resultArray[static_cast<size_t>(index)];
    return {static_cast<float>(poi->location.x), static_cast<float>(poi->location.y)};
}

std::optional<std::string> PoiResultOnMapViewDataSource::overlayImageName(int index, int currentIndex) const {
    if (index < 0 || index >= resultCount()) return std::nullopt;
    // The current pin and any place flagged isAresult both use the "placePoiImage" image.
    if (index == currentIndex || resultArray[static_cast<size_t>(index)]->isAresult) return "placePoiImage";
    return "poiImage";
}

bool PoiResultOnMapViewDataSource::showIndexLabel(int index) {
    // Stamps the place's global index: baseIndex 20 and index 3 give 23. The method always returns
    // false.
    if (index >= 0 && index < resultCount()) resultArray[static_cast<size_t>(index)]->setIndex(baseIndex + index);
    return false;
}

namespace {
std::vector<kit::Value> values(const std::vector<std::shared_ptr<Poi>>& pois) {
    std::vector<kit::Value> out;
    for (const auto& p : pois) out.emplace_back(p);
    return out;
}
}  // namespace

// Base index and first index go to the base as 0; initWithResultArray gives the real values to the
// data source.
PoiResultOnMapController::PoiResultOnMapController(std::vector<std::shared_ptr<Poi>> results, bool list)
    : ResultOnMapController(values(results), 0, list, 0), pois_(std::move(results)) {}

std::shared_ptr<PoiResultOnMapController> PoiResultOnMapController::initWithResultArray(
    std::vector<std::shared_ptr<Poi>> results, int baseIndex, bool isList, int firstIndexInArray,
    std::shared_ptr<PlaceObject> basePlace, bool shouldReplace) {
    // results is copied here because it is moved into the data source on the next lines.
    auto screen = std::make_shared<PoiResultOnMapController>(results, isList);
    screen->shouldReplace_ = shouldReplace;
    auto source = std::make_shared<PoiResultOnMapViewDataSource>(baseIndex, std::move(results), isList, firstIndexInArray);
    screen->dataSource_ = source;
    // The results view is as wide as the screen and 45 points shorter than it.
    screen->resultOnMapView_ = ResultOnMapView::initWithFrame(
        {0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45}, screen, source, basePlace);
    return screen;
}

std::shared_ptr<PoiResultOnMapController> PoiResultOnMapController::initWithPoi(std::shared_ptr<Poi> poi,
                                                                                bool shouldReplace) {
    // A null poi gives an empty list with base index 0.
    const int index = poi ? poi->index : 0;
    std::vector<std::shared_ptr<Poi>> one;
    if (poi) one.push_back(std::move(poi));
    return initWithResultArray(std::move(one), index, false, 0, nullptr, shouldReplace);
}

std::shared_ptr<Poi> PoiResultOnMapController::poiAt(int index) const {
    if (index < 0 || index >= static_cast<int>(pois_.size())) return nullptr;
    return pois_[static_cast<size_t>(index)];
}

void PoiResultOnMapController::viewDidAppear(bool animated) {
    ResultOnMapController::viewDidAppear(animated);
    Context& c = Context::current();
    c.addRecord("SD");
    // The flag in Context is used once: it is cleared there and moved onto this screen, so only
    // this screen's back button pops to the root.
    if (c.getPopToRootViewFromResultOnMapView()) {
        c.setPopToRootViewFromResultOnMapView(false);
        needPopToRootView = true;
    }
}

void PoiResultOnMapController::viewDidDisappear(bool animated) {
    ResultOnMapController::viewDidDisappear(animated);
    Context::current().addRecord("SDF");
}

void PoiResultOnMapController::leftButtonItemClicked(kit::Control* sender) {
    // Without the flag, the base back behaviour runs.
    if (!needPopToRootView) {
        ResultOnMapController::leftButtonItemClicked(sender);
        return;
    }
    // With the flag, the location pin is removed, the context flag is cleared again, and the whole
    // stack is popped to its root.
    if (auto map = Context::current().mapView()) map->removeLocationPinInfoViewAndMapPoiPin();
    Context::current().setPopToRootViewFromResultOnMapView(false);
    if (kit::NavigationController* nav = MapScreenNavigation::navigation()) nav->popToRootViewController(true);
}

std::shared_ptr<MapPinInfoView> PoiResultOnMapController::getCurrentPinInfoView(int index) {
    auto poi = poiAt(index);
    if (!poi) return nullptr;
    std::shared_ptr<MapPinInfoView> bubble;
    auto hotel = std::dynamic_pointer_cast<HotelPoi>(poi);
    // A hotel gets the hotel bubble unless either common-list flag is set. Everything else gets
    // the place bubble. A subclass of Poi other than HotelPoi gets no bubble unless a flag is set,
    // and the method then returns null.
    if (fromCommonPoiList || showAsCommonPoi || !hotel) {
        const Poi& shown = *poi;
        if (hotel || fromCommonPoiList || showAsCommonPoi || typeid(shown) == typeid(Poi))
            bubble = PoiPinInfoView::initWithDataSource(std::make_shared<PoiPinInfoDataSource>(*poi));
    } else {
        std::optional<std::string> price = hotel->priceDesc;
        // With no price text, a per-capita value of 1 or more becomes the price, so 88 gives
        // "88元". A value of 0 leaves no price.
        if (!price && hotel->description && hotel->description->perCapita >= 1) {
            char text[32];
            std::snprintf(text, sizeof text, "%d元", hotel->description->perCapita);
            price = text;
        }
        bubble = HotelPoiPinInfoView::initWithName(hotel->name, hotel->categoryDescription(), price);
    }
    if (!bubble) return nullptr;
    // The tag carries the result's index back to the delegate.
    bubble->delegate = std::static_pointer_cast<PoiResultOnMapController>(shared_from_this());
    bubble->tag = index;
    return bubble;
}

std::shared_ptr<PlaceObject> PoiResultOnMapController::getCurrentPlaceObject(int index) {
    auto poi = poiAt(index);
    if (!poi) return nullptr;
    auto place = std::make_shared<PlaceObject>(poi->name, poi->location.x, poi->location.y, 3);
    place->setAddress(poi->address);
    return place;
}

void PoiResultOnMapController::showDetailClicked(int index) {
    Context::current().addRecord("SDD");
    ResultOnMapController::showDetailClicked(index);
}

void PoiResultOnMapController::searchTrafficClicked(int index) {
    Context::current().addRecord("SDE");
    ResultOnMapController::searchTrafficClicked(index);
}

void PoiResultOnMapController::pushDetailViewWithResult(const kit::Value& value) {
    auto poi = value.object<Poi>();
    if (!poi) return;
    // The stored raw record is attached before the uuid check. A place without a uuid, or with an
    // empty one, pushes nothing and sends no statistics.
    ResultPlaces::attachStoredRecord(*poi, poiRawDataArray);
    if (!poi->uuid || poi->uuid->empty()) return;
    MapEngine* engine = Context::current().mapEngine().get();
    const MapPoint location{static_cast<float>(poi->location.x), static_cast<float>(poi->location.y)};
    auto hotel = std::dynamic_pointer_cast<HotelPoi>(poi);
    std::shared_ptr<LoadingController> loading;
    if (!hotel) {
        // Drops a place list or an earlier detail screen under this map, so the loading screen
        // takes its place instead of stacking on it.
        popToPrevControllerName("PoiSearchResultView", "PoiDetailBaseController");
        if (engine) poi->setCityId(engine->getCityIdFromLonLat(location));
        loading = std::make_shared<LoadingController>(poi, shouldReplace_);
    } else {
        if (isList) {
            if (fromCommonPoiList) {
                // From the common list, a hotel gets a one-night stay that starts now, with
                // check-out 86400 seconds later.
                checkInDate = kit::Date::now();
                checkOutDate = checkInDate->addingSeconds(86400);
                popToPrevControllerName("PoiSearchResultView", "PoiDetailBaseController");
            } else {
                popToPrevControllerName("HotelListController", "PoiDetailBaseController");
            }
        } else if (kit::NavigationController* nav = MapScreenNavigation::navigation();
                   nav && nav->viewControllers().size() > 2) {
            // Outside a list, with more than two screens, it pops to the third from the top. With
            // 5 screens it keeps the first 3, dropping this map and the screen just under it.
            const auto& stack = nav->viewControllers();
            nav->popToViewController(stack[stack.size() - 3].get(), false);
        }
        // The city is set from the place's location before the loading screen is built, and only
        // when an engine exists.
        if (engine) poi->setCityId(engine->getCityIdFromLonLat(location));
        loading = std::make_shared<LoadingController>(poi, shouldReplace_);
        // These dates are the ones set just above from the common list, or else whatever the
        // caller left on the screen, possibly none.
        loading->checkInDate = checkInDate;
        loading->checkOutDate = checkOutDate;
    }
    MapScreenNavigation::push(loading, true);
    // The statistics flag is 1 for hotels and 0 for other places, tagged "SD".
    if (const auto& statistics = Context::current().poiStatisticsRequest())
        statistics->sendPoiStatisticsRequest(poi->index, hotel ? 1 : 0, *poi->uuid, "SD");
}
