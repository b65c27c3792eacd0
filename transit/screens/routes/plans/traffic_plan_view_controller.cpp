/*
 * Runs the route plan screen. It builds one sub-controller each for bus, car and walking, all
 * sharing the request and a StartEnd made from the request's place names and locations, and tracks
 * the shown one in currPlanController. The segmented control in the navigation bar sends
 * p_segmentAction, which asks the chosen mode to switch in. Only when that mode reports success is
 * the old one told to leave and currPlanController replaced; otherwise the segment goes back.
 * Appearing switches the current mode in again, and disappearing tells it to leave.
 */
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"

#include "context/skin_config_manage.h"
#include "transit/screens/routes/plans/bus_plan_sub_controller.h"
#include "transit/screens/routes/plans/car_plan_sub_controller.h"
#include "transit/screens/routes/plans/foot_plan_sub_controller.h"
#include "transit/screens/routes/plans/travel_mode_segments.h"
#include "ui/buttons/custom_segmented_control.h"
#include "context/context.h"

std::shared_ptr<TrafficPlanViewController> TrafficPlanViewController::initWithTrafficRequest(
    std::shared_ptr<TrafficRequest> request) {
    auto screen = std::make_shared<TrafficPlanViewController>();
    screen->trafficRequest = request;
    // A null request gives no result and two places with empty names at the default point.
    screen->trafficResult = request ? request->trafficResult() : nullptr;
    auto start = std::make_shared<Place>(request ? request->startName.value_or("") : std::string(),
                                         request ? request->startLocation : kit::Point{});
    auto end = std::make_shared<Place>(request ? request->endName.value_or("") : std::string(),
                                       request ? request->endLocation : kit::Point{});
    screen->startEnd = StartEnd::initWithStart(start, end);
    screen->segmentedControl = TravelModeSegments::makeSegmentedControl();
    screen->segmentedControl->addTarget(screen, &TrafficPlanViewController::p_segmentAction);
    screen->busPlanController = BusPlanSubController::initWithOriginRequest(request, screen->startEnd);
    screen->carPlanController = CarPlanSubController::initWithOriginRequest(request, screen->startEnd);
    screen->footPlanContoller = FootPlanSubController::initWithOriginRequest(request, screen->startEnd);
    // Every mode is told about the screen before the first mode is chosen.
    for (const std::shared_ptr<TrafficPlanSubController>& mode :
         {std::static_pointer_cast<TrafficPlanSubController>(screen->busPlanController),
          std::static_pointer_cast<TrafficPlanSubController>(screen->carPlanController),
          std::static_pointer_cast<TrafficPlanSubController>(screen->footPlanContoller)})
        mode->setTrafficPlanController(screen);
    int32_t planType = screen->trafficResult ? screen->trafficResult->trafficPlanType : 0;
    // The first mode follows the result's plan type. A missing result uses code 0, and a code that
    // planTypeFromCode cannot map falls back to the bus mode.
    screen->currPlanController = screen->subControllerForPlanType(
        TravelMode::planTypeFromCode(planType).value_or(PlanType::bus));
    return screen;
}

std::shared_ptr<TrafficPlanSubController> TrafficPlanViewController::subControllerForPlanType(PlanType type) const {
    switch (type) {
        case PlanType::walking: return footPlanContoller;
        case PlanType::car: return carPlanController;
        case PlanType::bus: return busPlanController;
    }
    // Reached only for a PlanType value outside the three cases.
    return nullptr;
}

void TrafficPlanViewController::viewDidLoad() {
    TrafficMapBaseController::viewDidLoad();
    if (auto* skin = Context::current().skin().get()) view()->backgroundColor = skin->bgColor();
    navigationItem().setTitleView(segmentedControl);
    // TravelMode::code turns the current mode's segment index into the control's integer index, so
    // the bar opens on the mode already chosen.
    if (currPlanController) segmentedControl->setSelectedSegmentIndex(TravelMode::code(currPlanController->segmentIndex()));
}

void TrafficPlanViewController::viewWillAppear(bool animated) {
    TrafficMapBaseController::viewWillAppear(animated);
    // Each appearance asks the current mode to switch in again, with no handler to run afterwards.
    if (currPlanController) currPlanController->trySwitchToWithSuccessfulHandler(nullptr);
}

void TrafficPlanViewController::viewDidAppear(bool animated) {
    Context::current().addRecord("TG");
    TrafficMapBaseController::viewDidAppear(animated);
}

void TrafficPlanViewController::viewWillDisappear(bool animated) {
    Context::current().addRecord("TGB");
    TrafficMapBaseController::viewWillDisappear(animated);
    // The current mode is told to leave whenever the screen disappears; viewWillAppear switches it
    // in again.
    if (currPlanController) currPlanController->leave();
}

void TrafficPlanViewController::rightButtonItemClicked(kit::Control*) {
    if (currPlanController) currPlanController->rightButtonItemClicked();
}

void TrafficPlanViewController::setSegmentIndexByPlanType(int32_t planType) {
    int index = TravelMode::code(TravelMode::segmentForPlanType(planType));
    segmentedControl->setSelectedSegmentIndex(index);
    // The opener's switch is set through the delegate so both controls show the same mode.
    if (auto d = delegate.lock()) d->setSelectSegmentIndex(index);
}

void TrafficPlanViewController::swapStartEnd() {
    startEnd->swapStartEnd();
    if (auto d = delegate.lock()) d->swapStartEnd();
    // Only the car and walking modes are marked as swapped here; the bus mode is not told.
    carPlanController->setIsStartEndSwapped(true);
    footPlanContoller->setIsStartEndSwapped(true);
}

void TrafficPlanViewController::p_segmentAction(CustomSegmentedControl& control) {
    static const char* const kCodes[] = {"TGE", "TGF", "TGG"};
    int index = control.getSelectedSegmentIndex();
    // An index outside 0 to 2 records nothing. It still reaches the lookup, where a missing
    // sub-controller means no switch.
    if (index >= 0 && index < 3) Context::current().addRecord(kCodes[index]);
    auto target = subControllerForPlanType(TravelMode::planTypeForSegment(index));
    // Choosing the mode that is already shown does nothing.
    if (target && target != currPlanController) trySwitchFromSubController(currPlanController, target);
}

void TrafficPlanViewController::trySwitchFromSubController(const std::shared_ptr<TrafficPlanSubController>& from,
                                                           const std::shared_ptr<TrafficPlanSubController>& to) {
    // The segment shown before the switch is kept so that a failed switch can put it back. With no
    // current mode this is 0.
    int noted = from ? TravelMode::code(from->segmentIndex()) : 0;
    // The screen is held weakly: a screen popped while the mode's request runs is not kept.
    std::weak_ptr<TrafficPlanViewController> weakScreen =
        std::static_pointer_cast<TrafficPlanViewController>(shared_from_this());
    std::weak_ptr<TrafficPlanSubController> weakTo = to;
    // The handler captures the old mode strongly and the target weakly. If the target is gone when
    // the handler runs, the screen keeps its old mode, and that mode is not told to leave.
    to->trySwitchToWithSuccessfulHandler([weakScreen, from, weakTo, noted](bool success) {
        auto screen = weakScreen.lock();
        if (!screen) return;
        if (!success) {
            screen->segmentedControl->setSelectedSegmentIndex(noted);
            return;
        }
        auto next = weakTo.lock();
        if (!next) return;
        // The old mode leaves only after the new one succeeded, so after a failure it stays as
        // before.
        if (from) from->leave();
        screen->currPlanController = next;
    });
}
