/*
 * Decides when bus alarms fall due and passes them to the alarm queue. A repeating timer and every
 * location update both run p_checkAllAlarms. That check measures the distance from the current
 * position to each enabled alarm's station, and any alarm closer than its alarm distance goes to
 * the queue: as a local notification in the background, or queued and shown in the foreground. The
 * queue is created on the first due alarm. Background and foreground notifications tear down and
 * rebuild the timer, and every callback holds only a weak reference, so it does nothing once the
 * trigger is gone.
 */
#include "transit/screens/alarms/alarm_trigger.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "kit/runloop/notification_center.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_queue_imp.h"

namespace {

// The application delegate's own notifications.
constexpr const char* kEnterBackground = "applicationDidEnterBackground";
constexpr const char* kEnterForeground = "applicationWillEnterForeground";

// Answers (-1, -1) when there is no location manager, which the positive-coordinate check in
// p_checkAllAlarms rejects just like a missing fix.
MapPoint currentLocation() {
    Context& context = Context::current();
    if (!context.locationManager()) return {-1, -1};
    return context.locationManager()->location();
}

}  // namespace

std::shared_ptr<AlarmTrigger> AlarmTrigger::initWithAlarmManager(std::shared_ptr<AlarmManager> manager) {
    // Built with new because the constructor is private and make_shared cannot reach it.
    std::shared_ptr<AlarmTrigger> trigger(new AlarmTrigger());
    trigger->alarmManager_ = std::move(manager);
    LocationManager::addLocationUpdateAndFailObserver(trigger);
    auto& center = kit::NotificationCenter::defaultCenter();
    // The observer blocks capture a weak pointer so the notification center does not keep the
    // trigger alive; the destructor unregisters them by address.
    std::weak_ptr<AlarmTrigger> weak = trigger;
    center.addObserver(trigger, kEnterBackground, [weak](const kit::Notification&) {
        if (auto self = weak.lock()) self->p_enterBackgroundHandler();
    });
    center.addObserver(trigger, kEnterForeground, [weak](const kit::Notification&) {
        if (auto self = weak.lock()) self->p_enterForgroundHandler();
    });
    // The timer takes weak_from_this, so it can only start once the shared_ptr above owns the
    // trigger.
    trigger->p_createTimer();
    return trigger;
}

AlarmTrigger::~AlarmTrigger() {
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    LocationManager::removeLocationUpdateAndFailObserver(this);
    p_releaseTimer();
}

void AlarmTrigger::handleLocationUpdateEvent(MapPoint) { p_checkAllAlarms(); }

void AlarmTrigger::p_createTimer() {
    std::weak_ptr<AlarmTrigger> weak = weak_from_this();
    timer_ = kit::Timer::schedule(kCheckInterval, true, [weak](kit::Timer&) {
        if (auto self = weak.lock()) self->p_checkAllAlarms();
    });
}

// Invalidating before dropping the pointer stops the timer firing even if something else still
// holds it.
void AlarmTrigger::p_releaseTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

// In the background, checks come only from location updates.
void AlarmTrigger::p_enterBackgroundHandler() { p_releaseTimer(); }

void AlarmTrigger::p_enterForgroundHandler() {
    // Releasing first keeps a foreground notification without a preceding background one from
    // leaving two timers running.
    p_releaseTimer();
    p_createTimer();
}

void AlarmTrigger::showAlertViewIfNesessary() {
    if (queue_) queue_->startProcessIfNesessary();
}

void AlarmTrigger::showAlertViewWithEntryId(const std::string& entryId) {
    if (!queue_ || !alarmManager_) return;
    // An unknown id is ignored.
    if (auto entry = alarmManager_->getEntryWithId(entryId)) queue_->startProcessWithAlarmEntry(entry);
}

// For a station "A" 350.7 m away this yields "A还有350米…". Without a station, both the name and the
// point fall back to empty defaults.
std::string AlarmTrigger::p_getAlertMessageWithEntry(const AlarmEntry& entry) {
    const std::string name = entry.station ? entry.station->name : std::string();
    const kit::Point station = entry.station ? entry.station->latlon : kit::Point{};
    const MapPoint here = currentLocation();
    const int metres = static_cast<int>(AuxiliaryFunc::distanceFromLocation({here.x, here.y}, station));
    // snprintf cuts a message longer than 255 bytes rather than overflowing.
    char text[256];
    std::snprintf(text, sizeof text, "%s还有%d米就要到站了，请携带好随身物品准备下车", name.c_str(), metres);
    return text;
}

void AlarmTrigger::p_checkAllAlarms() {
    const MapPoint here = currentLocation();
    // Both coordinates must be strictly positive, so (0, 0) after a failure and (-1, -1) without a
    // manager are skipped.
    if (!(here.x > 0 && here.y > 0) || !alarmManager_) return;
    const bool background = kit::Application::shared().state() == kit::ApplicationState::Background;
    auto entries = alarmManager_->getEnabledEntries();
    if (!entries || entries->empty()) {
        // With nothing enabled and the app in the background, the location manager is stopped,
        // since no alarm needs the position.
        if (background) {
            if (const auto& locations = Context::current().locationManager()) locations->stopLocationManager();
        }
        return;
    }
    for (const auto& entry : *entries) {
        if (!entry || !entry->station) continue;
        const double distance = AuxiliaryFunc::distanceFromLocation({here.x, here.y}, entry->station->latlon);
        // The comparison is strict: with alarmDistance 500, 499.9 m rings and 500 m does not. A
        // NaN distance is also skipped.
        if (!(distance < static_cast<double>(entry->alarmDistance))) continue;
        if (!queue_) queue_ = AlarmQueueImp::create(alarmManager_);
        if (background) {
            queue_->sendLocalNotificationWithAlarm(entry);
        } else {
            // addAlarmIfNotContain keeps repeated checks from queuing the same alarm twice while
            // it stays in range.
            queue_->addAlarmIfNotContain(entry);
            queue_->startProcessIfNesessary();
        }
    }
}
