#include "transit/screens/routes/details/traffic_detail_controller.h"

#include "context/language_format.h"
#include "feedback/screens/debug_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/context.h"
#include "mapscreen/mapview/map_view.h"
#include "personal/stores/traffic_bookmark.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "transit/records/travel_mode.h"

void TrafficDetailController::setUp(std::vector<std::shared_ptr<TrafficPlan>> plans, int index) {
    showIndex = index;
    trafficPlanArray = std::move(plans);
    std::shared_ptr<TrafficPlan> plan;
    if (index >= 0 && static_cast<size_t>(index) < trafficPlanArray.size()) plan = trafficPlanArray[index];
    Context& context = Context::current();
    if (plan && context.trafficRecentBrowser())
        context.trafficRecentBrowser()->addRecord(plan);
    dataSource = getDataSourceWithTrafficPlanArray(trafficPlanArray, plan);
}

std::shared_ptr<TrafficDetailViewDataSourceImp> TrafficDetailController::getDataSourceWithTrafficPlanArray(
    const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) {
    return std::make_shared<TrafficDetailViewDataSourceImp>(plans, plan);
}

std::shared_ptr<TrafficDetailView> TrafficDetailController::getTrafficDetailView() {
    return TrafficDetailView::initWithFrame(view()->bounds(), showIndex,
                                            std::static_pointer_cast<TrafficDetailController>(shared_from_this()),
                                            dataSource);
}

void TrafficDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    trafficDetailView = getTrafficDetailView();
    view()->addSubview(trafficDetailView);
    setRightMapButton();
}

namespace {

// The code of a detail screen's event by the plan type on show; nothing for another type.
const char* codeForPlan(const std::shared_ptr<TrafficPlan>& plan, const char* walking, const char* car,
                        const char* bus) {
    if (!plan) return nullptr;
    switch (TravelMode::planTypeFromCode(plan->trafficPlanType).value_or(PlanType{0})) {
        case PlanType::walking: return walking;
        case PlanType::car: return car;
        case PlanType::bus: return bus;
    }
    return nullptr;
}

}  // namespace

void TrafficDetailController::viewDidAppear(bool animated) {
    if (const char* code = codeForPlan(planOnShow(), "TM", "TK", "TH")) Context::current().addRecord(code);
    BaseViewController::viewDidAppear(animated);
}

void TrafficDetailController::viewWillDisappear(bool animated) {
    if (const char* code = codeForPlan(planOnShow(), "TME", "TKE", "THK")) Context::current().addRecord(code);
    BaseViewController::viewWillDisappear(animated);
}

void TrafficDetailController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    hasPush = false;
}

void TrafficDetailController::rightButtonItemClicked(kit::Control*) { pushTrafficResultOnMapViewWithIndex(-1); }

void TrafficDetailController::didSelectTrafficDetailViewTable(kit::TableView&, kit::IndexPath path) {
    pushTrafficResultOnMapViewWithIndex(path.row);
}

void TrafficDetailController::pushTrafficResultOnMapViewWithIndex(int stepIndex) {
    auto plan = planOnShow();
    if (hasPush || !plan || !navigationController()) return;
    hasPush = true;
    navigationController()->pushViewController(
        TrafficResultOnMapView::initWithTrafficPlanOrBusline(plan, plan->trafficPlanType, stepIndex), true);
}

void TrafficDetailController::bookmarkAction() {
    Context& context = Context::current();
    if (auto plan = planOnShow(); plan && context.trafficBookMark())
        context.trafficBookMark()->addRecord(plan);
}

void TrafficDetailController::cancelBookmarkAction() {
    Context& context = Context::current();
    if (auto plan = planOnShow(); plan && context.trafficBookMark())
        context.trafficBookMark()->deleteRecord(plan);
}

std::string TrafficDetailController::shareMessageForPlan(const TrafficPlan& plan) {
    std::vector<std::string> ends{plan.startName.value_or(""), plan.endName.value_or("")};
    std::string body;
    switch (TravelMode::planTypeFromCode(plan.trafficPlanType).value_or(PlanType{0})) {
        case PlanType::car:
            body = LanguageFormat::fillObjectPlaceholders(Context::current().text("fromStartToEndByCar"), ends);
            break;
        case PlanType::walking:
            body = LanguageFormat::fillObjectPlaceholders(Context::current().text("fromStartToEndByFoot"), ends);
            break;
        case PlanType::bus:
            body = LanguageFormat::fillObjectPlaceholders(
                Context::current().text(plan.transferTimes != 0 ? "fromStartToEndByBus" : "fromStartToEnd"), ends);
            body += ", " + plan.transferTimesInfo;
            break;
    }
    body += ", " + plan.totalLengthInfo + ":\n";
    int k = 0;
    for (const auto& step : plan.trafficStepArray) {
        ++k;
        body += std::to_string(k) + "." + (step && step->stepDescription ? *step->stepDescription : "") + "\n";
    }
    body += std::to_string(k + 1) + "." + Context::current().text("arriveAt") + plan.endName.value_or("") + "\n";
    body += Context::current().text("fromKovraMap");
    return body;
}

void TrafficDetailController::sendMessageAction() {
    auto plan = planOnShow();
    if (!plan) return;
    showSMSPickerWithBody(shareMessageForPlan(*plan), std::nullopt);
}

void TrafficDetailController::showDebugView() {
    auto plan = planOnShow();
    if (!plan || !navigationController()) return;
    Context::current().addRecord("THJ");
    auto report = DebugView::initWithType(1);
    report->setTrafficPlan(plan);
    navigationController()->pushViewController(report, true);
}

void TrafficDetailController::didShowPageWithPageNum(int page) {
    int count = static_cast<int>(trafficPlanArray.size());
    // A page of the list is shown even when no plan was on show before.
    if (page < 0 || page >= count) return;
    if (page == (showIndex + 1) % count)
        Context::current().addRecord("THM");
    else if (page == (showIndex + count - 1) % count)
        Context::current().addRecord("THL");
    showIndex = page;
    dataSource->setTrafficPlan(trafficPlanArray[page]);
    if (trafficDetailView) trafficDetailView->reloadSubViews();
    if (auto map = Context::current().mapView()) map->enterCommonStateIfNot();
}
