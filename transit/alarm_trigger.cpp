/*
 * Builds a trigger that marks itself as in the background between the application's background and
 * foreground notifications, and keeps the last reported position. The destructor takes it off the
 * location service's observers.
 */
#include "transit/alarm_trigger.h"

#include "kit/runloop/notification_center.h"
#include "kit/ui/application.h"

std::shared_ptr<AlarmTrigger> AlarmTrigger::initWithAlarmManager(std::shared_ptr<AlarmManager> manager) {
    std::shared_ptr<AlarmTrigger> trigger(new AlarmTrigger());
    trigger->alarmManager_ = std::move(manager);
    // The notification handlers capture this raw pointer and not the shared one, so they hold no
    // reference to the trigger.
    AlarmTrigger* self = trigger.get();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(trigger, kit::Application::kDidEnterBackgroundNotification,
                       [self](const kit::Notification&) { self->inBackground_ = true; });
    center.addObserver(trigger, kit::Application::kWillEnterForegroundNotification,
                       [self](const kit::Notification&) { self->inBackground_ = false; });
    LocationManager::addLocationUpdateAndFailObserver(trigger);
    return trigger;
}

AlarmTrigger::~AlarmTrigger() { LocationManager::removeLocationUpdateAndFailObserver(this); }
