// Screen tour stops of the address input, the station chooser, the route type sheet and the
// route map screen.
#include "context/kovra_map_init.h"
#include "tools/screen_tour/route_request.h"
#include "tools/screen_tour/tour.h"
#include "transit/screens/routes/input/alternative_station_view.h"
#include "transit/screens/routes/input/traffic_input_controller.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "transit/screens/routes/traffic_type_view.h"

namespace {

bool addressInput(Tour& tour) {
    auto search = TrafficSearchController::initWithSegmentIndex(0);
    tour.navigation->pushViewController(search, false);
    auto input = TrafficInputController::initWithDelegate(search, 0, "", 1);
    tour.navigation->pushViewController(input, false);
    return tour.shoot("701_address_input.png");
}

bool alternativeStations(Tour& tour) {
    testing_support::RouteAnswer answer;
    answer.resultType = 2;
    answer.startStations = {{"体育中心站", {113.321, 23.141}}, {"体育中心南站", {113.322, 23.139}}};
    answer.endStations = {{"西门口站", {113.262, 23.128}}};
    auto search = TrafficSearchController::initWithSegmentIndex(0);
    tour.navigation->pushViewController(search, false);
    tour.navigation->pushViewController(AlternativeStationView::initWithTrafficRequest(answeredBusRequest(answer), search),
                                        false);
    return tour.shoot("702_alternative_stations.png");
}

bool routeTypeSheet(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->trafficTypeView()) return false;
    context->trafficTypeView()->showWithPlaceObject(
        std::make_shared<PlaceObject>("星光影城", kit::Point{113.33f, 23.13f}, PlaceObject::kChosenPlace));
    bool shot = tour.shoot("703_route_type_sheet.png");
    context->trafficTypeView()->hide();
    return shot;
}

bool routeMap(Tour& tour) {
    testing_support::RouteAnswer answer;
    answer.startName = "体育中心";
    answer.endName = "西门口";
    answer.plans.push_back(testing_support::busPlan(1, 40));
    // Stretched to city distances and moved into the sample region, so the map under the route
    // is drawn. The writer's steps are some 90 m long: at the node's zoom 15 each would lie
    // wholly under the two node pins at its ends, and no step line would show.
    auto& steps = answer.plans.back().steps;
    const auto [firstLon, firstLat] = steps.front().points.front();
    for (auto& step : steps)
        for (auto& [lon, lat] : step.points) {
            lon = firstLon + (lon - firstLon) * 4 + 0.048;
            lat = firstLat + (lat - firstLat) * 4 + 0.078;
        }
    auto plan = answeredBusRequest(answer)->trafficResult()->trafficPlanArray.front();
    tour.navigation->pushViewController(TrafficResultOnMapView::initWithTrafficPlanOrBusline(plan, 2, 2), false);
    return tour.shoot("704_route_map.png");
}

TourStopRegistration addressInputStop(701, "route address input", addressInput);
TourStopRegistration alternativeStationsStop(702, "alternative stations", alternativeStations);
TourStopRegistration routeTypeSheetStop(703, "route type sheet", routeTypeSheet);
TourStopRegistration routeMapStop(704, "route map", routeMap);

}  // namespace
