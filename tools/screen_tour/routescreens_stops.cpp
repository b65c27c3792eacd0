// Screen tour stops of the address input, the station chooser, the route type sheet, the
// route map screen, the route search history and a bus line on the map.
#include "context/kovra_map_init.h"
#include "tools/screen_tour/route_request.h"
#include "tools/screen_tour/tour.h"
#include "transit/screens/routes/input/alternative_station_view.h"
#include "transit/screens/routes/input/traffic_input_controller.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "transit/screens/routes/input/history_line_controller.h"
#include "transit/screens/routes/input/traffic_search_view.h"
#include "transit/stores/history_line_object_manager.h"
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

// The whole route search history, opened from the search screen's first history row.
bool routeHistory(Tour& tour) {
    auto history = HistoryLineObjectManager::sharedHistoryLineObjectManager();
    const std::pair<const char*, const char*> routes[] = {
        {"体育中心", "穗兴商城"}, {"天河客运站", "北京路"}, {"体育中心", "西门口"}, {"花城广场", "海心塔"},
        {"少年宫", "体育西路"}, {"五山", "珠江新城"}, {"东门广场", "天河公园"}, {"石牌桥", "岗顶"},
        {"图书馆", "博物馆"}, {"天河北路", "林和西路"}, {"华穗路", "海心沙"}, {"榕树广场", "花城大道"}};
    for (const auto& [start, end] : routes) {
        auto route = std::make_shared<HistoryLineObject>();
        route->startName = start;
        route->endName = end;
        history->addObject(route);
    }
    auto search = TrafficSearchController::initWithSegmentIndex(0);
    tour.navigation->pushViewController(search, false);
    tour.ui.settle(1);
    search->didSelectHistoryTableCellWithIndex({0, 0});
    tour.ui.settle(1);
    return dynamic_cast<HistoryLineController*>(tour.navigation->topViewController().get()) &&
           tour.shoot("705_route_history.png");
}

// Bus line B1 on the map with its stops, the fourth one's bubble open.
bool busLineMap(Tour& tour) {
    auto line = std::make_shared<BusLine>();
    line->lineName = "B1路(天河客运站-海心塔)";
    const std::pair<const char*, kit::Point> stops[] = {
        {"天河客运站", {113.2955f, 23.2050f}}, {"岗顶", {113.2990f, 23.2050f}},   {"石牌桥", {113.3030f, 23.2045f}},
        {"体育中心", {113.3035f, 23.2005f}},   {"体育西路", {113.3035f, 23.1970f}}, {"珠江新城", {113.3000f, 23.1960f}},
        {"海心塔", {113.2965f, 23.1950f}}};
    for (const auto& [name, at] : stops) {
        auto stop = std::make_shared<BusStop>();
        stop->stopName = name;
        stop->location = at;
        line->stopArray.push_back(stop);
        line->lonArray.push_back(at.x);
        line->latArray.push_back(at.y);
    }
    tour.navigation->pushViewController(TrafficResultOnMapView::initWithBusline(line, 3), false);
    return tour.shoot("706_bus_line_map.png");
}

TourStopRegistration addressInputStop(701, "route address input", addressInput);
TourStopRegistration alternativeStationsStop(702, "alternative stations", alternativeStations);
TourStopRegistration routeTypeSheetStop(703, "route type sheet", routeTypeSheet);
TourStopRegistration routeMapStop(704, "route map", routeMap);
TourStopRegistration routeHistoryStop(705, "route search history", routeHistory);
TourStopRegistration busLineMapStop(706, "bus line on the map", busLineMap);

}  // namespace
