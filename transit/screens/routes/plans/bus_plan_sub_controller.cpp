/*
 * Drives the bus mode of the route plan screen. initWithOriginRequest copies an earlier request
 * into a new bus request and keeps its result only when it is a bus plan, then builds the list
 * view with this object as its delegate. A swap sends a reversed request. When its answer arrives,
 * takeResult makes it the current request and tells the screen; showView then refreshes the list
 * and brings it to the front. A tap on a plan fills the plans' data and pushes the detail screen.
 */
#include "transit/screens/routes/plans/bus_plan_sub_controller.h"

#include "kit/ui/containers/navigation_controller.h"
#include "transit/screens/routes/details/bus_detail_controller.h"
#include "transit/records/plan_raw_record.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

std::shared_ptr<BusPlanSubController> BusPlanSubController::initWithOriginRequest(
    const std::shared_ptr<TrafficRequest>& origin, const std::shared_ptr<StartEnd>& startEnd) {
    auto mode = std::make_shared<BusPlanSubController>(startEnd);
    mode->trafficRequest = mode->makeTrafficRequest(TravelMode::code(RouteRequestType::bus));
    if (origin) setTrafficRequestPropertys(*origin, *mode->trafficRequest);
    auto result = origin ? origin->trafficResult() : nullptr;
    // A result from another mode is dropped, so the list starts empty.
    if (result && result->trafficPlanType == TravelMode::code(PlanType::bus)) mode->trafficResult = result;
    mode->dataSource = std::make_shared<BusPlanViewDataSourceImp>(mode->trafficResult);
    mode->busPlanView = BusPlanView::initWithDataSource(mode->dataSource, mode);
    return mode;
}

void BusPlanSubController::takeResult(const std::shared_ptr<TrafficResult>& answer, bool swapped) {
    trafficResult = answer;
    if (swapped) {
        // The swapped request replaces the current one only here, once its answer has arrived.
        setTrafficRequestPropertys(*swappedRequest, *trafficRequest);
        if (auto screen = trafficPlanController.lock()) screen->swapStartEnd();
    }
    showView();
}

void BusPlanSubController::showView() {
    answerPendingHandler(true);
    auto screen = trafficPlanController.lock();
    if (!screen) return;
    screen->setEnableSwipeRightReturn(true);
    screen->setRightButtonItemNull();
    screen->setSegmentIndexByPlanType(TravelMode::code(PlanType::bus));
    dataSource->setResult(trafficResult);
    screen->view()->addSubview(busPlanView);
    busPlanView->reload();
    // Raised every time, so a view added earlier by another mode can't cover the list.
    screen->view()->bringSubviewToFront(busPlanView.get());
}

void BusPlanSubController::cellClickedAtIndex(int index) {
    Context::current().addRecord("TGA");
    if (!trafficResult) return;
    // Every plan is filled, not just the tapped one, because the detail screen gets the whole
    // array with the index.
    for (const auto& plan : trafficResult->trafficPlanArray)
        if (plan) PlanRawRecord::fillBase64Data(*plan, *trafficResult);
    auto screen = trafficPlanController.lock();
    if (!screen || !screen->navigationController()) return;
    screen->navigationController()->pushViewController(
        BusDetailController::initWithTrafficPlanArray(trafficResult->trafficPlanArray, index), true);
}

void BusPlanSubController::swapButtonClicked() {
    Context::current().addRecord("TGC");
    // Built reversed from the current request, which stays unchanged until takeResult.
    swappedRequest = makeTrafficRequest(trafficRequest->type, true);
    setTrafficRequestPropertys(*trafficRequest, *swappedRequest, true);
    swappedRequest->c = trafficRequest->c;
    sendWithWaitingView(*swappedRequest);
}
