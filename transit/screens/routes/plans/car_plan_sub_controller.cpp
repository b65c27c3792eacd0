/*
 * Runs the car mode of the route plan screen. It keeps its own car request and takes over the
 * original request's result only when that result is a car plan. It shows the first plan through a
 * CarPlanView. The right navigation button opens a preference table built from kPreferences.
 * Choosing a row with another bias resends the request behind the waiting view, and a good answer
 * comes back through takeResult, which records the bias and shows the view again. A prompt is
 * shown when the soft setting holds YES and no prompt is already on screen.
 */
#include "transit/screens/routes/plans/car_plan_sub_controller.h"

#include "context/soft_setting_config.h"
#include "kit/gfx/image.h"
#include "transit/screens/routes/plans/busline_option_table_data_source.h"
#include "ui/masks/prompt_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "transit/screens/routes/details/car_detail_controller.h"
#include "transit/records/plan_raw_record.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

std::shared_ptr<CarPlanSubController> CarPlanSubController::initWithOriginRequest(
    const std::shared_ptr<TrafficRequest>& origin, const std::shared_ptr<StartEnd>& startEnd) {
    auto mode = std::make_shared<CarPlanSubController>(startEnd);
    // The request is made first, so the origin's city and places can be copied into it. Its answer
    // is routed back to this mode by makeTrafficRequest.
    mode->trafficRequest = mode->makeTrafficRequest(TravelMode::code(RouteRequestType::car));
    if (origin) setTrafficRequestPropertys(*origin, *mode->trafficRequest);
    auto result = origin ? origin->trafficResult() : nullptr;
    // A result of another plan type stays unused, so resultFits is false and switching here sends
    // the car request.
    if (result && result->trafficPlanType == TravelMode::code(PlanType::car)) mode->trafficResult = result;
    mode->carPlanView = CarPlanView::initWithDataSource(mode);
    return mode;
}

void CarPlanSubController::takeResult(const std::shared_ptr<TrafficResult>& answer, bool) {
    trafficResult = answer;
    // The bias is recorded only here, on success, so it names the result shown. A failed resend
    // leaves it unchanged.
    trafficRequestBias_ = trafficRequest->bias;
    isStartEndSwapped = false;
    showView();
}

void CarPlanSubController::showView() {
    // The pending switch handler is answered before the view is placed, even when the screen is
    // already gone.
    answerPendingHandler(true);
    auto screen = trafficPlanController.lock();
    if (!screen) return;
    screen->setEnableSwipeRightReturn(false);
    screen->setRightButtonItemWithTitle(Context::current().text("bias"));
    screen->setSegmentIndexByPlanType(TravelMode::code(PlanType::car));
    screen->view()->addSubview(carPlanView);
    if (auto plan = trafficPlan()) screen->setResultMapInitStateWithTrafficPlan(plan);
    carPlanView->reload();
    screen->view()->bringSubviewToFront(carPlanView.get());
    p_showPromptViewIfNeeded();
}

void CarPlanSubController::p_showPromptViewIfNeeded() {
    auto settings = Context::current().softSettingConfig();
    // A missing setting, a missing key or any value but YES shows nothing.
    if (!settings || settings->getConfigStringValueFromKey(kPromptKey) != std::optional<std::string>("YES")) return;
    if (preferencePromptView_ && preferencePromptView_->superview()) return;
    preferencePromptView_ = PromptView::initWithKey(kPromptKey);
    auto image = Context::current().image("carBiasPromptViewImage");
    const float imageWidth = image ? image->size().width : 0;
    // The image sits at the prompt's right edge: a prompt 320 wide with a 100-wide image places it
    // at x 220.
    preferencePromptView_->addImageWithImage(image, {preferencePromptView_->frame().size.width - imageWidth, 0});
    preferencePromptView_->show();
}

void CarPlanSubController::rightButtonItemClicked() {
    Context::current().addRecord("TGK");
    carPlanView->showPreferenceTable();
}

std::shared_ptr<kit::TableViewDataSource> CarPlanSubController::preferenceTableDataSource() {
    // The data source is built once and reused on every later call.
    if (!preferenceTableDataSource_) {
        std::vector<std::shared_ptr<BuslineOptionTableCellDataSourceObject>> rows;
        for (const Preference& p : kPreferences)
            rows.push_back(std::make_shared<BuslineOptionTableCellDataSourceObject>(std::nullopt, p.title));
        preferenceTableDataSource_ = std::make_shared<BuslineOptionTableDataSource>(std::move(rows));
    }
    return preferenceTableDataSource_;
}

void CarPlanSubController::preferenceSelected(int row) {
    if (row < 0 || row >= static_cast<int>(std::size(kPreferences))) return;
    const Preference& p = kPreferences[row];
    Context::current().addRecord(p.code);
    // With the same bias as the result shown, only the record is kept and no request is sent.
    if (p.bias == trafficRequestBias_) return;
    // A failed request keeps the new bias, so choosing the same row again sends again.
    trafficRequest->bias = p.bias;
    sendWithWaitingView(*trafficRequest);
}

std::shared_ptr<TrafficPlan> CarPlanSubController::trafficPlan() {
    if (!trafficResult || trafficResult->trafficPlanArray.empty()) return nullptr;
    return trafficResult->trafficPlanArray.front();
}

void CarPlanSubController::bottomTipClicked() {
    Context::current().addRecord("TGJ");
    auto plan = trafficPlan();
    if (!plan) return;
    // The detail screen opens on plan 0 of the whole list, after the first plan's raw data is
    // filled from the result.
    PlanRawRecord::fillBase64Data(*plan, *trafficResult);
    auto screen = trafficPlanController.lock();
    if (!screen || !screen->navigationController()) return;
    screen->navigationController()->pushViewController(
        CarDetailController::initWithTrafficPlanArray(trafficResult->trafficPlanArray, 0), true);
}
