/*
 * Tracks the device's position and heading from a location provider and filters the fixes. It
 * converts them through the map engine and broadcasts them on the default notification center as
 * update, fail and direction posts. create() builds the manager and runs setUp(), which makes the
 * two alerts and starts the provider through resetLocationManager(); the provider then calls back
 * into locationDidUpdate, headingDidUpdate and locationDidFail. The first accepted fix may move
 * the map, and it triggers the position report, an action record and the survey request through
 * the context's callbacks. A failure can show the help alert, which leads on to the change-city
 * alert or the help screen. Observers register through the static add/remove pairs, and their
 * handlers hold them weakly.
 */
#include "context/location_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/config_manage.h"
#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "kit/base/date.h"
#include "kit/device/scripted_location_provider.h"
#include "kit/runloop/notification_center.h"

namespace {

kit::NotificationCenter& center() { return kit::NotificationCenter::defaultCenter(); }

// A fix the receiver marks invalid (negative accuracy) or whose numbers cannot be a place.
bool isUsableFix(const kit::LocationFix& fix) {
    return std::isfinite(fix.latitude) && std::isfinite(fix.longitude) &&
           std::isfinite(fix.horizontalAccuracy) && fix.horizontalAccuracy >= 0 &&
           std::fabs(fix.latitude) <= 90 && std::fabs(fix.longitude) <= 180;
}

// Each registration first drops the observer's earlier ones. The handlers capture the observer
// weakly, so the center never keeps it alive and an observer that is gone is skipped.
void addUpdateAndFail(const std::shared_ptr<LocationEventHandleProtocol>& observer) {
    // Registering twice must not deliver twice.
    LocationManager::removeLocationUpdateAndFailObserver(observer.get());
    std::weak_ptr<LocationEventHandleProtocol> weak = observer;
    center().addObserver(observer, LocationManager::kLocationUpdate,
                         [weak](const kit::Notification& n) {
                             auto o = weak.lock();
                             // The update carries a kit::Point whose x is the converted longitude
                             // and y the latitude; a post with no point is ignored.
                             const kit::Point* p = n.object.point();
                             if (o && p) o->handleLocationUpdateEvent(MapPoint{p->x, p->y});
                         });
    center().addObserver(observer, LocationManager::kLocationFail, [weak](const kit::Notification&) {
        if (auto o = weak.lock()) o->handleLocationFailEvent();
    });
}

}  // namespace

// setUp() runs only after the shared_ptr owns the manager, because it hands weak_from_this() to
// the alerts and the provider, and that would be empty inside the constructor.
std::shared_ptr<LocationManager> LocationManager::create(
    std::shared_ptr<kit::LocationProvider> provider) {
    std::shared_ptr<LocationManager> manager(new LocationManager(std::move(provider)));
    manager->setUp();
    return manager;
}

// Without a provider a ScriptedLocationProvider is used, so running_ is never null once
// resetLocationManager() has run.
LocationManager::LocationManager(std::shared_ptr<kit::LocationProvider> provider)
    : provider_(provider ? std::move(provider) : std::make_shared<kit::ScriptedLocationProvider>()) {}

// Clears the provider's delegate and stops its updates before the manager goes.
LocationManager::~LocationManager() { detach(); }

// On a first launch or after an update (the settings firstSetup or updateSetup are "YES"),
// failures show no alert and firstSetUp_ is set; otherwise the first failure may alert.
void LocationManager::setUp() {
    reshowedAlertViewArray_.clear();
    shouldMoveToCurrentPosition_ = true;

    std::weak_ptr<kit::AlertViewDelegate> self = weak_from_this();
    std::string cancel = AuxiliaryFunc::languageText("cancel");
    locationFailAlert_ = kit::AlertView::create("", AuxiliaryFunc::languageText("failLocationSelectCity"),
                                                self, &cancel, {AuxiliaryFunc::languageText("changeCity")});
    std::string iKnow = AuxiliaryFunc::languageText("iKnow");
    locationHelp_ = kit::AlertView::create("", AuxiliaryFunc::languageText("failLocationAndHelp"), self,
                                           &iKnow, {"帮助"});

    KovraMapInit* context = KovraMapInit::shared();
    // Without a context or its settings, every look-up gives nothing. Nothing compares unequal to
    // "YES", so alerts stay enabled.
    auto setting = [&](const char* key) -> std::optional<std::string> {
        if (!context || !context->softSettingConfig()) return std::nullopt;
        return context->softSettingConfig()->getConfigStringValueFromKey(key);
    };
    if (setting("firstSetup") == "YES" || setting("updateSetup") == "YES") {
        firstSetUp_ = true;
        shouldAlert_ = false;
    } else {
        shouldAlert_ = true;
    }
    resetLocationManager();
}

void LocationManager::detach() {
    if (!running_) return;
    running_->setDelegate({});
    running_->stopUpdatingLocation();
    running_.reset();
}

// The position is unknown, {-1, -1}, until a fix arrives. The old run is detached before the same
// provider_ is started again, so its delegate and updates start afresh.
void LocationManager::resetLocationManager() {
    location_ = MapPoint{-1, -1};
    detach();
    running_ = provider_;
    running_->setDelegate(weak_from_this());
    running_->requestAlwaysAuthorization();
    running_->startUpdatingLocation(kit::kLocationAccuracyBest, kDistanceFilter);
    if (running_->headingAvailable()) running_->startUpdatingHeading(kHeadingFilter);
    // With location services off, the failure is reported at once rather than waited for from the
    // provider.
    if (!running_->servicesEnabled()) locationFailEvent();
}

void LocationManager::locationDidUpdate(const kit::LocationFix& fix,
                                        const std::optional<kit::LocationFix>&) {
    if (!running_ || !isUsableFix(fix)) return;
    if (fix.horizontalAccuracy < running_->desiredAccuracy()) return;
    // A fix at exactly the last accepted coordinate is ignored, so no update is posted for it.
    if (fix.latitude == coordinate_.latitude && fix.longitude == coordinate_.longitude) return;
    // A fix without a time stamp (0) is taken as current.
    if (fix.timestamp > 0) {
        // The age is taken in whole seconds and as an absolute value, so a fix stamped in the
        // future also counts. A stale fix marks the position unknown and leaves coordinate_ and
        // lastFix_ as they were.
        double age = std::trunc(kit::Date::now().seconds - fix.timestamp);
        if (std::fabs(age) > kStaleFixSeconds) {
            location_ = MapPoint{-1, -1};
            return;
        }
    }
    coordinate_ = LocationCoordinate{fix.latitude, fix.longitude};
    lastFix_ = fix;
    KovraMapInit* context = KovraMapInit::shared();
    // Without a context or a map engine, the position becomes {0, 0}.
    MapEngine* engine = context && context->mapEngine() ? context->mapEngine().get() : nullptr;
    // MapPoint holds x as longitude and y as latitude, narrowed to float before the engine
    // converts them.
    MapPoint raw{static_cast<float>(fix.longitude), static_cast<float>(fix.latitude)};
    location_ = engine ? engine->lonlat2TransformLonlat(raw) : MapPoint{0, 0};
    horizontalAccuracy_ = fix.horizontalAccuracy;
    handleUpdate();
}

void LocationManager::handleUpdate() {
    KovraMapInit* context = KovraMapInit::shared();
    MapEngine* engine = context && context->mapEngine() ? context->mapEngine().get() : nullptr;
    // Only the first fix after setUp() may move the map, and only when it lies in the selected
    // city. The flag clears even when the map stays put.
    if (shouldMoveToCurrentPosition_) {
        shouldMoveToCurrentPosition_ = false;
        if (engine && engine->getCityIdFromLonLat(location_) ==
                          engine->getCityIdFromCityName(context->selectedCity())) {
            engine->moveMapToLocation(location_);
            if (context->callbacks().refreshMap) context->callbacks().refreshMap();
        }
    }
    // Observers may stop or restart the service: keep this object alive through the post.
    auto self = shared_from_this();
    center().post(kLocationUpdate, kit::Value(kit::Point{location_.x, location_.y}));
    // The report, the record and the survey run only for this manager's first posted fix; later
    // fixes stop after the post.
    if (firstLocateSuccess_) return;
    firstLocateSuccess_ = true;
    // City id 0 is used when there is no engine.
    int cityId = engine ? engine->getCityIdFromLonLat(location_) : 0;
    if (!context) return;
    // The position report, the action log and the user survey belong to the layers above.
    KovraMapInit::Callbacks& ties = context->callbacks();
    if (ties.sendPositionInfo) ties.sendPositionInfo();
    // The record holds the city id and both coordinates at six decimals; snprintf cuts it to 95
    // bytes when it is longer.
    char record[96];
    std::snprintf(record, sizeof record, "定位成功-%d-%f-%f", cityId, location_.x, location_.y);
    context->addRecord(record);
    if (ties.retrieveUserSurvey) ties.retrieveUserSurvey(cityId);
}

void LocationManager::headingDidUpdate(const kit::Heading& heading) {
    // Degrees become negated radians: a heading of 90 gives -π/2, about -1.5708.
    double converted = -heading.magneticHeading * M_PI / 180.0;
    // An unchanged direction is not posted again, unless the heading accuracy is negative.
    if (converted == direction_ && heading.headingAccuracy >= 0) return;
    direction_ = converted;
    center().post(kUpdateDirection, kit::Value(converted));
}

void LocationManager::locationDidFail(kit::LocationErrorCode code) {
    // Heading failures leave position tracking alone; every other error goes through the fail
    // path.
    if (code == kit::LocationErrorCode::HeadingFailure) return;
    locationFailEvent();
}

// Sets the failed state, which may show the help alert, before posting the fail notification.
void LocationManager::locationFailEvent() {
    setLocationFailState();
    auto self = shared_from_this();
    center().post(kLocationFail);
}

// {0, 0} marks a failed position, apart from the unknown {-1, -1}. shouldAlert_ clears before the
// context checks, so a failure while a third view is showing, or with openMethods 3, uses up the
// alert without showing it.
void LocationManager::setLocationFailState() {
    location_ = MapPoint{0, 0};
    if (!shouldAlert_) return;
    shouldAlert_ = false;
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || context->thirdViewIsShowing || context->openMethods == 3) return;
    // The alerts now visible are remembered so that they can be shown again once the help alert is
    // answered; then all of them are dismissed to make way for it.
    reshowedAlertViewArray_.clear();
    for (const auto& w : context->alertViewArray())
        if (auto alert = std::dynamic_pointer_cast<kit::AlertView>(w.lock()))
            if (alert->isVisible()) reshowedAlertViewArray_.push_back(alert);
    AuxiliaryFunc::dismissOtherAlertView();
    showAndRegister(locationHelp_);
}

void LocationManager::showAndRegister(const std::shared_ptr<kit::AlertView>& alert) {
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

// Alerts released in the meantime are skipped.
void LocationManager::reshowAlerts() {
    for (const auto& w : reshowedAlertViewArray_)
        if (auto alert = w.lock()) showAndRegister(alert);
}

// Button 0 is the cancel button given at creation and 1 is the first other button. Every click
// ends with the alert unregistered.
void LocationManager::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    KovraMapInit* context = KovraMapInit::shared();
    if (&alert == locationFailAlert_.get()) {
        if (index == 0) {
            reshowAlerts();
        } else if (index == 1) {
            auto stack = AuxiliaryFunc::mainNavigationController();
            if (stack && context && context->callbacks().makeSwitchCityScreen)
                stack->pushViewController(context->callbacks().makeSwitchCityScreen(), true);
        }
    } else if (&alert == locationHelp_.get()) {
        if (index == 1) {
            goToLocationHelpView();
        } else if (firstSetUp_) {
            firstSetUp_ = false;
            if (!context || context->openMethods != 3) showAndRegister(locationFailAlert_);
        } else {
            reshowAlerts();
        }
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

// Closes every full-screen view and empties their list, then closes alerts. It pushes the help
// screen only when a main stack and the screen's maker both exist.
void LocationManager::goToLocationHelpView() {
    KovraMapInit* context = KovraMapInit::shared();
    if (context) {
        AuxiliaryFunc::dismissAllFullScreenView();
        context->fullScreenViewArray().clear();
    }
    AuxiliaryFunc::dismissOtherAlertView();
    auto stack = AuxiliaryFunc::mainNavigationController();
    if (stack && context && context->callbacks().makeLocationHelpScreen)
        stack->pushViewController(context->callbacks().makeLocationHelpScreen(), true);
}

// Stops updates and sets the failed state, which may alert. It then marks the position unknown and
// clears coordinate_, so the next fix is accepted even at the old place. Heading stops before
// detach(), which drops running_.
void LocationManager::stopLocationManager() {
    if (running_) running_->stopUpdatingLocation();
    setLocationFailState();
    location_ = MapPoint{-1, -1};
    coordinate_ = LocationCoordinate{};
    if (running_ && running_->headingAvailable()) running_->stopUpdatingHeading();
    detach();
}

void LocationManager::setStateForAppEnterBackground() {
    // With an enabled bus alarm location updates go on in the background.
    KovraMapInit* context = KovraMapInit::shared();
    // A missing context or callback counts as no alarm.
    bool alarmEnabled = context && context->callbacks().busAlarmEnabled && context->callbacks().busAlarmEnabled();
    if (!alarmEnabled) stopLocationManager();
    // Both alerts are dismissed and unregistered whether or not tracking stopped.
    for (const auto& alert : {locationFailAlert_, locationHelp_}) {
        alert->dismissWithClickedButtonIndex(0, false);
        AuxiliaryFunc::unregisterAlertView(alert.get());
    }
}

// Restarts tracking without resetting shouldAlert_, so a failure that has already alerted shows
// nothing again.
void LocationManager::setStateForAppEnterForeground() { resetLocationManager(); }

// A null observer is ignored.
void LocationManager::addLocationUpdateAndFailObserver(const std::shared_ptr<LocationEventHandleProtocol>& observer) {
    if (observer) addUpdateAndFail(observer);
}

void LocationManager::removeLocationUpdateAndFailObserver(const LocationEventHandleProtocol* observer) {
    if (!observer) return;
    center().removeObserver(observer, kLocationUpdate);
    center().removeObserver(observer, kLocationFail);
}

// Registers for direction posts as well as updates and failures, each replacing earlier
// registrations of the same observer.
void LocationManager::addLocationUpdateAndFailObserverAndUpdateDirection(
    const std::shared_ptr<LocationEventHandleProtocol>& observer) {
    if (!observer) return;
    addUpdateAndFail(observer);
    center().removeObserver(observer.get(), kUpdateDirection);
    std::weak_ptr<LocationEventHandleProtocol> weak = observer;
    center().addObserver(observer, kUpdateDirection, [weak](const kit::Notification& n) {
        auto o = weak.lock();
        // The direction arrives as a double in radians; a post without one is ignored.
        const double* d = n.object.real();
        if (o && d) o->updateDirection(*d);
    });
}

void LocationManager::removeLocationUpdateAndFailObserverAndUpdateDirection(
    const LocationEventHandleProtocol* observer) {
    if (!observer) return;
    removeLocationUpdateAndFailObserver(observer);
    center().removeObserver(observer, kUpdateDirection);
}

// Registering again replaces the earlier handler rather than adding a second one.
void LocationManager::addChangeCityObserver(const std::shared_ptr<LocationEventHandleProtocol>& observer) {
    if (!observer) return;
    center().removeObserver(observer.get(), kChangeCity);
    std::weak_ptr<LocationEventHandleProtocol> weak = observer;
    center().addObserver(observer, kChangeCity, [weak](const kit::Notification&) {
        if (auto o = weak.lock()) o->handleChangeCityEvent();
    });
}

void LocationManager::removeChangeCityObserver(const LocationEventHandleProtocol* observer) {
    if (observer) center().removeObserver(observer, kChangeCity);
}
