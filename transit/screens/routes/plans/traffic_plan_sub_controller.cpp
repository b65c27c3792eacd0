/*
 * Holds the shared flow of one travel mode. A switch stores the pending handler, then either shows
 * the held result or refreshes the request's places from the shared StartEnd and sends it behind a
 * modal waiting view. Each answer returns through requestAnswered. It hides the waiting view and
 * passes a result with plans to the mode's takeResult. Otherwise it shows a failure alert and
 * answers the handler with NO. The static helpers copy city, names and locations between requests.
 */
#include "transit/screens/routes/plans/traffic_plan_sub_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "ui/waiting/loading_animation_view.h"

void TrafficPlanSubController::trySwitchToWithSuccessfulHandler(SwitchHandler handler) {
    swithSuccessfulHandler = std::move(handler);
    if (resultFits()) {
        showView();
        return;
    }
    // Without a request the handler stays pending and nothing is sent.
    if (!trafficRequest) return;
    if (auto places = startEnd.lock()) setTrafficRequest(*trafficRequest, *places);
    sendWithWaitingView(*trafficRequest);
}

std::shared_ptr<TrafficRequest> TrafficPlanSubController::makeTrafficRequest(int type, bool swap) {
    std::weak_ptr<TrafficPlanSubController> weak = weak_from_this();
    // The callback holds the mode weakly, so an answer that arrives after the mode is gone is
    // dropped.
    auto request = std::make_shared<TrafficRequest>(weak, [weak, swap](const std::shared_ptr<RequestResult>& r) {
        if (auto self = weak.lock()) self->requestAnswered(r, swap);
    });
    request->type = type;
    return request;
}

void TrafficPlanSubController::sendWithWaitingView(TrafficRequest& request) {
    if (auto loading = Context::current().loadingAnimationView()) loading->showModalBlackBgLoadingView();
    request.sendRequest();
}

void TrafficPlanSubController::requestAnswered(const std::shared_ptr<RequestResult>& result, bool swap) {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
    auto answer = std::dynamic_pointer_cast<TrafficResult>(result);
    if (!isGoodResult(answer.get())) {
        // A failed swap leaves the list as it was; a switch in flight is not its to answer.
        if (!swap) answerPendingHandler(false);
        showFailureAlert(answer.get());
        return;
    }
    takeResult(answer, swap);
}

void TrafficPlanSubController::answerPendingHandler(bool success) {
    // The handler is moved out and cleared before the call. A handler that starts another switch
    // can then store a new one without it being wiped.
    SwitchHandler handler = std::move(swithSuccessfulHandler);
    swithSuccessfulHandler = nullptr;
    if (handler) handler(success);
}

void TrafficPlanSubController::setTrafficRequestPropertys(const TrafficRequest& source, TrafficRequest& target) {
    target.c = source.c;
    setTrafficRequestPropertys(source, target, false);
}

void TrafficPlanSubController::setTrafficRequestPropertys(const TrafficRequest& source, TrafficRequest& target,
                                                          bool revertStartEnd) {
    if (revertStartEnd) {
        target.startName = source.endName;
        target.startLocation = source.endLocation;
        target.endName = source.startName;
        target.endLocation = source.startLocation;
    } else {
        target.startName = source.startName;
        target.startLocation = source.startLocation;
        target.endName = source.endName;
        target.endLocation = source.endLocation;
    }
}

void TrafficPlanSubController::setTrafficRequest(TrafficRequest& target, const StartEnd& places) {
    if (places.start()) {
        target.startName = places.start()->name;
        target.startLocation = places.start()->latlon;
    }
    if (places.end()) {
        target.endName = places.end()->name;
        target.endLocation = places.end()->latlon;
    }
}

bool TrafficPlanSubController::isGoodResult(const TrafficResult* result) {
    // A kPlans result with an empty plan list still counts as a failure.
    return result && result->resultType == TrafficResult::kPlans && !result->trafficPlanArray.empty();
}

void TrafficPlanSubController::showFailureAlert(const TrafficResult* result) {
    std::string message;
    // A null result means no TrafficResult came back. This includes an answer of another type,
    // which the dynamic cast turns into null.
    if (!result)
        message = AuxiliaryFunc::languageText("netError");
    else if (result->resultStateDes)
        message = *result->resultStateDes;
    if (!message.empty()) AuxiliaryFunc::showOkAlertViewWithMessage(message);
}
