#include "transit/screens/routes/plans/traffic_plan_sub_controller.h"

#include "context/auxiliary_func_alerts.h"

void TrafficPlanSubController::trySwitchToWithSuccessfulHandler(SwitchHandler handler) {
    swithSuccessfulHandler = std::move(handler);
}

void TrafficPlanSubController::answerPendingHandler(bool success) {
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
    return result && result->resultType == TrafficResult::kPlans && !result->trafficPlanArray.empty();
}

void TrafficPlanSubController::showFailureAlert(const TrafficResult* result) {
    std::string message;
    if (!result)
        message = AuxiliaryFunc::languageText("netError");
    else if (result->resultStateDes)
        message = *result->resultStateDes;
    if (!message.empty()) AuxiliaryFunc::showOkAlertViewWithMessage(message);
}
