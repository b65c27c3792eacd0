// Screen tour stops of the route search, the bus plan list and a bus route detail.
#include "context/kovra_map_init.h"
#include "tools/screen_tour/route_request.h"
#include "tools/screen_tour/tour.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "transit/stores/history_line_object_manager.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "transit/screens/routes/traffic_search_controller.h"

namespace {

// A bus answer of three plans as the route request would have read it.
std::shared_ptr<TrafficRequest> threePlanBusRequest() {
    testing_support::RouteAnswer answer;
    answer.startName = "体育中心";
    answer.endName = "西门口";
    for (int n = 1; n <= 3; ++n) answer.plans.push_back(testing_support::busPlan(n, 40));
    answer.taxi = std::vector<std::string>{"约25分钟", "9公里", "约38元"};
    return answeredBusRequest(answer);
}

bool routeSearch(Tour& tour) {
    auto history = HistoryLineObjectManager::sharedHistoryLineObjectManager();
    for (const char* end : {"天河城", "北京路", "西门口"}) {
        auto route = std::make_shared<HistoryLineObject>();
        route->startName = "体育中心";
        route->endName = end;
        history->addObject(route);
    }
    auto screen = TrafficSearchController::initWithSegmentIndex(0);
    tour.navigation->pushViewController(screen, false);
    screen->setOnlyEndText("西门口", std::nullopt, {113.262f, 23.128f});
    screen->setRightButtonItemStatus();
    return tour.shoot("601_route_search.png");
}

bool routePlans(Tour& tour) {
    auto screen = TrafficPlanViewController::initWithTrafficRequest(threePlanBusRequest());
    tour.navigation->pushViewController(screen, false);
    return tour.shoot("602_route_plans.png");
}

bool routeDetail(Tour& tour) {
    auto request = threePlanBusRequest();
    auto screen = BusDetailController::initWithTrafficPlanArray(request->trafficResult()->trafficPlanArray, 0);
    tour.navigation->pushViewController(screen, false);
    return tour.shoot("603_route_detail.png");
}

TourStopRegistration routeSearchStop(601, "route search", routeSearch);
TourStopRegistration routePlansStop(602, "route plans", routePlans);
TourStopRegistration routeDetailStop(603, "route detail", routeDetail);

}  // namespace
