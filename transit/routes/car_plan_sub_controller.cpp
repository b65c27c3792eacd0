/*
 * Runs the car mode of the route plan screen. The factory copies the origin request into a car
 * request and reuses the origin's answer only if it is already a car plan. Switching to the mode
 * shows a held answer at once unless the ends were swapped. Otherwise it shows a loading overlay,
 * fills the request from the current start and end, and sends it. requestFinished hides the
 * overlay, then either reports failure or stores the answer and shows the car view.
 */
#include "transit/routes/car_plan_sub_controller.h"

#include "app/kovra_map_init.h"
#include "kit/ui/navigation_controller.h"
#include "transit/routes/car_detail_controller.h"
#include "transit/routes/plan_raw_record.h"
#include "transit/routes/traffic_plan_view_controller.h"
#include "ui/loading_animation_view.h"
#include "ui/ui_context.h"

std::shared_ptr<CarPlanSubController> CarPlanSubController::initWithOriginRequest(
    const std::shared_ptr<TrafficRequest>& origin, const std::shared_ptr<StartEnd>& startEnd) {
    auto mode = std::make_shared<CarPlanSubController>(startEnd);
    std::weak_ptr<CarPlanSubController> weak = mode;
    // The callback captures only a weak pointer, so the request owned by the controller does not
    // keep it alive. An answer that arrives after the controller is gone is dropped.
    mode->trafficRequest = std::make_shared<TrafficRequest>(weak, [weak](const std::shared_ptr<RequestResult>& r) {
        if (auto self = weak.lock()) self->requestFinished(r);
    });
    if (origin) setTrafficRequestPropertys(*origin, *mode->trafficRequest);
    // The type is forced after copying, so a bus or walking type copied from the origin never goes
    // out.
    mode->trafficRequest->type = TravelMode::code(RouteRequestType::car);
    auto result = origin ? origin->trafficResult() : nullptr;
    // An origin answer of plan type 3 is reused with no new request; a bus answer of type 2 is
    // not, so the first switch sends one.
    if (result && result->trafficPlanType == TravelMode::code(PlanType::car)) mode->trafficResult = result;
    mode->carPlanView = CarPlanView::initWithDataSource(mode, mode);
    return mode;
}

void CarPlanSubController::trySwitchToWithSuccessfulHandler(SwitchHandler handler) {
    TrafficPlanSubController::trySwitchToWithSuccessfulHandler(std::move(handler));
    // A held answer belongs to the old ends once start and end are swapped, so it is requested
    // again.
    if (trafficResult && !isStartEndSwapped) {
        showView();
        return;
    }
    if (KovraMapInit* context = KovraMapInit::shared()) context->loadingAnimationView()->showModalBlackBgLoadingView();
    // If the start-and-end owner is gone, the request is sent with the fields it already had.
    if (auto places = startEnd.lock()) setTrafficRequest(*trafficRequest, *places);
    trafficRequest->sendRequest();
}

void CarPlanSubController::requestFinished(const std::shared_ptr<RequestResult>& result) {
    if (KovraMapInit* context = KovraMapInit::shared()) context->loadingAnimationView()->hideLoadingView();
    auto answer = std::dynamic_pointer_cast<TrafficResult>(result);
    // On failure the held answer and the swap flag stay as they were.
    if (!isGoodResult(answer.get())) {
        answerPendingHandler(false);
        showFailureAlert(answer.get());
        return;
    }
    trafficResult = answer;
    // The new answer matches the current ends, so the swap flag is cleared.
    isStartEndSwapped = false;
    showView();
}

void CarPlanSubController::showView() {
    // Success is reported before the screen is touched; if the plan screen is gone, nothing more
    // happens.
    answerPendingHandler(true);
    auto screen = trafficPlanController.lock();
    if (!screen) return;
    screen->setEnableSwipeRightReturn(false);
    screen->setRightButtonItemWithTitle(UiContext::text("bias"));
    // Keeps the mode switch on car, plan type 3.
    screen->setSegmentIndexByPlanType(TravelMode::code(PlanType::car));
    screen->view()->addSubview(carPlanView);
    if (auto plan = trafficPlan()) screen->setResultMapInitStateWithTrafficPlan(plan);
    carPlanView->reload();
    // Brought to the front after reload so the car view covers any other mode's view already
    // added.
    screen->view()->bringSubviewToFront(carPlanView.get());
}

std::shared_ptr<TrafficPlan> CarPlanSubController::trafficPlan() {
    // Only the first plan of the answer is shown.
    if (!trafficResult || trafficResult->trafficPlanArray.empty()) return nullptr;
    return trafficResult->trafficPlanArray.front();
}

void CarPlanSubController::bottomTipClicked() {
    UiContext::addRecord("TGJ");
    auto plan = trafficPlan();
    if (!plan) return;
    // The plan's raw record is filled before the detail screen opens.
    PlanRawRecord::fillBase64Data(*plan, *trafficResult);
    auto screen = trafficPlanController.lock();
    if (!screen || !screen->navigationController()) return;
    screen->navigationController()->pushViewController(
        CarDetailController::initWithTrafficPlanArray(trafficResult->trafficPlanArray, 0), true);
}
