/*
 * Runs the walking mode of the route plan screen, built like the car mode but without preferences.
 * It keeps the original request and result, and makes its own walking request with the origin's
 * city and places. It uses the original result only when it is a walking plan. When shown, it
 * clears the right button, selects the walking segment and reloads a CommonTrafficPlanView on the
 * first plan. A tap on the tip opens the walking detail.
 */
#include "transit/screens/routes/plans/foot_plan_sub_controller.h"

#include "kit/ui/containers/navigation_controller.h"
#include "transit/screens/routes/details/foot_detail_controller.h"
#include "transit/records/plan_raw_record.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

std::shared_ptr<FootPlanSubController> FootPlanSubController::initWithOriginRequest(
    const std::shared_ptr<TrafficRequest>& origin, const std::shared_ptr<StartEnd>& startEnd) {
    auto mode = std::make_shared<FootPlanSubController>(startEnd);
    mode->originRequest = origin;
    mode->originResult = origin ? origin->trafficResult() : nullptr;
    mode->trafficRequest = mode->makeTrafficRequest(TravelMode::code(RouteRequestType::walking));
    if (origin) setTrafficRequestPropertys(*origin, *mode->trafficRequest);
    if (mode->originResult && mode->originResult->trafficPlanType == TravelMode::code(PlanType::walking))
        mode->trafficResult = mode->originResult;
    mode->footPlanView = CommonTrafficPlanView::initWithDataSource(mode, mode);
    return mode;
}

void FootPlanSubController::takeResult(const std::shared_ptr<TrafficResult>& answer, bool) {
    trafficResult = answer;
    isStartEndSwapped = false;
    showView();
}

void FootPlanSubController::showView() {
    // The handler is answered first, so it hears success even when the screen is already gone.
    answerPendingHandler(true);
    auto screen = trafficPlanController.lock();
    if (!screen) return;
    screen->setEnableSwipeRightReturn(false);
    screen->setRightButtonItemNull();
    screen->setSegmentIndexByPlanType(TravelMode::code(PlanType::walking));
    screen->view()->addSubview(footPlanView);
    if (auto plan = trafficPlan()) screen->setResultMapInitStateWithTrafficPlan(plan);
    footPlanView->reload();
    screen->view()->bringSubviewToFront(footPlanView.get());
}

void FootPlanSubController::leave() { footPlanView->resetStatus(); }

std::shared_ptr<TrafficPlan> FootPlanSubController::trafficPlan() {
    if (!trafficResult || trafficResult->trafficPlanArray.empty()) return nullptr;
    return trafficResult->trafficPlanArray.front();
}

void FootPlanSubController::bottomTipClicked() {
    Context::current().addRecord("TGD");
    if (!trafficResult || trafficResult->trafficPlanArray.empty()) return;
    auto first = trafficResult->trafficPlanArray.front();
    // A null first plan skips the raw data fill but still opens the detail.
    if (first) PlanRawRecord::fillBase64Data(*first, *trafficResult);
    auto screen = trafficPlanController.lock();
    if (!screen || !screen->navigationController()) return;
    screen->navigationController()->pushViewController(
        FootDetailController::initWithTrafficPlanArray(trafficResult->trafficPlanArray, 0), true);
}
