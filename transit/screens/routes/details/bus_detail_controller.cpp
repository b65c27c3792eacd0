/*
 * The bus variant of the route detail screen, handing the bus data source and view to the shared
 * detail controller through its overrides. Picking a station sets an alarm: the indexes are
 * checked, a location fix is required, the entry is added, and a confirmation alert is shown. A
 * one-shot timer then calls p_dismissAlertView after kAlarmConfirmationSeconds. alarmAlert_ and
 * alarmAlertTimer_ are shared by both methods.
 */
#include "transit/screens/routes/details/bus_detail_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "kit/runloop/run_loop.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/routes/details/bus_detail_view_data_source_imp.h"
#include "context/context.h"

void BusDetailController::viewDidLoad() {
    TrafficDetailController::viewDidLoad();
    setTitle(Context::current().text("busDetail"));
}

std::shared_ptr<TrafficDetailViewDataSourceImp> BusDetailController::getDataSourceWithTrafficPlanArray(
    const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) {
    return std::make_shared<BusDetailViewDataSourceImp>(plans, plan);
}

std::shared_ptr<TrafficDetailView> BusDetailController::getTrafficDetailView() {
    return TrafficDetailView::initWithFrame<BusDetailView>(
        view()->bounds(), showIndex, std::static_pointer_cast<TrafficDetailController>(shared_from_this()), dataSource);
}

void BusDetailController::alarmStationSelectedWithIndex(int index) {
    // A bad plan index, a null plan, a missing station list or a bad station index returns without
    // any message.
    if (showIndex < 0 || static_cast<size_t>(showIndex) >= trafficPlanArray.size()) return;
    auto plan = trafficPlanArray[static_cast<size_t>(showIndex)];
    auto stations = plan ? plan->busStationList() : std::nullopt;
    if (!stations || index < 0 || static_cast<size_t>(index) >= stations->size()) return;
    Context& context = Context::current();
    auto locationManager = context.locationManager();
    // With no location manager the point is taken as 0,0, which counts as no fix.
    MapPoint here = locationManager ? locationManager->location() : MapPoint{0, 0};
    // Only a failed location stops it: the alarm needs the stop's position, not the fix.
    if (here.x == 0 && here.y == 0) {
        if (locationManager) {
            // Instead of setting an alarm, the manager is told to alert and to show its failure
            // state.
            locationManager->setShouldAlert(true);
            locationManager->setLocationFailState();
        }
        return;
    }
    // When there is no alarm manager no entry is added, yet the confirmation below is still shown.
    if (auto alarms = context.alarmManager())
        alarms->addEntry(AlarmEntry::defaultAlarmWithStaton((*stations)[static_cast<size_t>(index)]));
    // This stops an earlier timer from firing later and dismissing the new alert.
    if (alarmAlertTimer_) alarmAlertTimer_->invalidate();
    alarmAlert_ = kit::AlertView::create("", Context::current().text("alarmSetupSucess"),
                                         std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()));
    AuxiliaryFunc::showAndRegisterAlertView(alarmAlert_);
    std::weak_ptr<BusDetailController> weak = std::static_pointer_cast<BusDetailController>(shared_from_this());
    // The callback holds only a weak reference, so a closed screen is not kept alive and is simply
    // skipped.
    alarmAlertTimer_ = kit::Timer::schedule(kAlarmConfirmationSeconds, false, [weak](kit::Timer&) {
        if (auto screen = weak.lock()) screen->p_dismissAlertView();
    });
}

void BusDetailController::p_dismissAlertView() {
    // The timer is cleared first, and the method does nothing more when no alert is up, so calling
    // it twice is harmless.
    alarmAlertTimer_.reset();
    if (!alarmAlert_) return;
    AuxiliaryFunc::unregisterAlertView(alarmAlert_.get());
    alarmAlert_->dismissWithClickedButtonIndex(0, true);
    alarmAlert_.reset();
}

void BusDetailController::willPresentAlertView(kit::AlertView& alert) {
    // The confirmation alert is recognised by its message text alone.
    if (alert.message() == Context::current().text("alarmSetupSucess")) AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}
