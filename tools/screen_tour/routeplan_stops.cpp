// Screen tour stops of the route search, the bus plan list and a bus route detail, and the car
// and walking plans with their details, each searched against the tour's server.
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "tests/support/protocol_server.h"
#include "tools/screen_tour/route_request.h"
#include "tools/screen_tour/tour.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "transit/screens/routes/details/car_detail_controller.h"
#include "transit/screens/routes/details/foot_detail_controller.h"
#include "transit/screens/routes/plans/car_plan_sub_controller.h"
#include "transit/screens/routes/plans/foot_plan_sub_controller.h"
#include "transit/stores/history_line_object_manager.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "transit/screens/routes/traffic_search_controller.h"

namespace {

// A bus answer of three plans as the route request would have read it.
std::shared_ptr<TrafficRequest> threePlanBusRequest() {
    // Three bus plans numbered 1 to 3, each built with 40, plus three taxi strings. They are
    // encoded and parsed back through answeredBusRequest.
    testing_support::RouteAnswer answer;
    answer.startName = "体育中心";
    answer.endName = "西门口";
    for (int n = 1; n <= 3; ++n) answer.plans.push_back(testing_support::busPlan(n, 40));
    answer.taxi = std::vector<std::string>{"约25分钟", "9公里", "约38元"};
    return answeredBusRequest(answer);
}

bool routeSearch(Tour& tour) {
    // The three past routes share one start and go into the shared history. The search on segment
    // 0, with only the end set, is shown over them.
    auto history = HistoryLineObjectManager::sharedHistoryLineObjectManager();
    for (const char* end : {"榕汇城", "北京路", "西门口"}) {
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
    // The plan list is built directly from the answered request, with no server request.
    auto screen = TrafficPlanViewController::initWithTrafficRequest(threePlanBusRequest());
    tour.navigation->pushViewController(screen, false);
    return tour.shoot("602_route_plans.png");
}

bool routeDetail(Tour& tour) {
    auto request = threePlanBusRequest();
    // Opens the detail of plan 0, the first of the three parsed plans.
    auto screen = BusDetailController::initWithTrafficPlanArray(request->trafficResult()->trafficPlanArray, 0);
    tour.navigation->pushViewController(screen, false);
    return tour.shoot("603_route_detail.png");
}

// A plan of steps between points of the sample region, each step on its named road.
testing_support::PlanSpec roadPlan(int stepType, int64_t metresPerStep,
                                   const std::vector<std::tuple<const char*, const char*, std::pair<double, double>>>& legs) {
    // Chains the legs: each step starts where the previous one ended, beginning at the fixed
    // point. The total is the step length times the number of legs; for example, three 900 m steps
    // give 2700 m.
    testing_support::PlanSpec plan;
    std::pair<double, double> from{113.2965, 23.2035};
    for (const auto& [road, turn, to] : legs) {
        testing_support::StepSpec step;
        step.type = stepType;
        step.distance = metresPerStep;
        (stepType == 3 ? step.carRoad : step.footRoad) = road;
        (stepType == 3 ? step.carTurn : step.footTurn) = turn;
        step.points = {from, to};
        from = to;
        plan.totalLength += metresPerStep;
        plan.steps.push_back(step);
    }
    return plan;
}

// Searches the route on the screen's segment (1 car, 2 walking) with the server answering the
// plans, and leaves the plan screen on top.
std::shared_ptr<TrafficPlanViewController> searchedPlans(Tour& tour, int segment,
                                                         std::vector<testing_support::PlanSpec> plans) {
    // Answers on the traffic path are chosen by the request's at value, or an empty string when it
    // is absent. The plain path returns status 404, and path#t, for at equal to t, returns the
    // route answer.
    testing_support::RouteAnswer answer;
    answer.startName = "体育中心";
    answer.endName = "天河公园";
    answer.plans = std::move(plans);
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    tour.server.scriptBy(path, [](const testing_support::ProtocolServer::Received& r) { return r.parameter("at").value_or(""); });
    tour.server.script(path, testing_support::ProtocolServer::Answer::status(404));
    tour.server.script(path + "#t", testing_support::ProtocolServer::Answer::map(testing_support::routeAnswer(answer)));
    auto search = TrafficSearchController::initWithSegmentIndex(segment);
    tour.navigation->pushViewController(search, false);
    tour.ui.settle(1);
    // Start and end are set with their points, and the wait ends once the request has stopped
    // loading.
    search->setOnlyStartText("体育中心", std::nullopt, {113.2965f, 23.2035f});
    search->setEndText("天河公园", std::nullopt, {113.3045f, 23.1955f});
    tour.waitFor([&] { return !search->trafficRequest()->isLoading(); });
    tour.ui.settle(1);
    // The cast gives null when no plan screen is on top, and both callers check for it.
    return std::dynamic_pointer_cast<TrafficPlanViewController>(tour.navigation->topViewController());
}

bool carPlans(Tour& tour) {
    const std::vector<std::tuple<const char*, const char*, std::pair<double, double>>> legs = {
        {"天河北路", "右转", {113.3035, 23.2035}}, {"林和西路", "右转", {113.3035, 23.1980}},
        {"天河路", "左转", {113.3045, 23.1955}}};
    // The first plan has 3 × 900 = 2700 m and is tagged 推荐 under key 1. The second has two 1200 m
    // steps, 2400 m in all.
    auto fastest = roadPlan(3, 900, legs);
    fastest.tags = {{1, "推荐"}};
    auto screen = searchedPlans(tour, 1, {fastest, roadPlan(3, 1200, {{"天河东路", "直行", {113.2965, 23.1955}},
                                                                        {"天河路", "左转", {113.3045, 23.1955}}})});
    // Ends before any picture if the search didn't leave a plan screen with a car result.
    if (!screen || !screen->carPlanController || !screen->carPlanController->trafficResult) return false;
    // The first car plans come with the prompt pointing at the preference button; a tap closes it.
    bool ok = tour.shoot("604_route_car_prompt.png");
    tour.ui.tap(kit::Point{160, 300});
    tour.ui.settle(1);
    ok = tour.shoot("604_route_car_plans.png") && ok;
    // The preferences open through the car plan's right button. The bias view is hidden again
    // before the detail is pushed.
    screen->carPlanController->rightButtonItemClicked();
    tour.ui.settle(1);
    ok = tour.shoot("604_route_car_preferences.png") && ok;
    screen->carPlanController->carPlanView->trafficResultBiasView()->hide();
    tour.ui.settle(1);
    tour.navigation->pushViewController(
        CarDetailController::initWithTrafficPlanArray(screen->carPlanController->trafficResult->trafficPlanArray, 0), false);
    return tour.shoot("605_route_car_detail.png") && ok;
}

bool walkingPlans(Tour& tour) {
    // One walking plan of four 300 m steps, 1200 m in all, searched on segment 2.
    auto screen = searchedPlans(tour, 2, {roadPlan(1, 300, {{"体育西路", "右转", {113.2995, 23.2035}},
                                                            {"天河北路", "左转", {113.2995, 23.1985}},
                                                            {"林和西路", "右转", {113.3045, 23.1985}},
                                                            {"天河路", "左转", {113.3045, 23.1955}}})});
    // A walking result is needed before any picture is taken.
    if (!screen || !screen->footPlanContoller || !screen->footPlanContoller->trafficResult) return false;
    bool ok = tour.shoot("606_route_walking_plan.png");
    tour.navigation->pushViewController(
        FootDetailController::initWithTrafficPlanArray(screen->footPlanContoller->trafficResult->trafficPlanArray, 0), false);
    return tour.shoot("607_route_walking_detail.png") && ok;
}

// Each stop's number matches its first picture. 605 and 607 are pictures inside the car and
// walking stops, not stops of their own.
TourStopRegistration routeSearchStop(601, "route search", routeSearch);
TourStopRegistration routePlansStop(602, "route plans", routePlans);
TourStopRegistration routeDetailStop(603, "route detail", routeDetail);
TourStopRegistration carPlansStop(604, "car plans and detail", carPlans);
TourStopRegistration walkingPlansStop(606, "walking plan and detail", walkingPlans);

}  // namespace
