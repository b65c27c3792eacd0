/*
 * Queues bus alarms that are due and rings them one at a time, each with an alert and a sound.
 * While isAlerting_ is set, no second alert opens. Closing the shown alarm removes it from the
 * queue, switches it off, saves it, posts the close notification, and moves on to the next alarm
 * that may still ring. Location updates rewrite the shown message. An alarm can also go out as an
 * immediate local notification, which switches it off the same way.
 */
#include "transit/screens/alarms/alarm_queue_imp.h"

#include <algorithm>

#include "kit/device/local_notifications.h"
#include "kit/services/outside_kits.h"
#include "kit/runloop/notification_center.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/alarms/alarm_trigger.h"
#include "transit/records/alarm_entry.h"

std::shared_ptr<kit::LocalNotifications> AlarmQueueImp::localNotifications() {
    return kit::OutsideKits::current().notifications;
}

std::shared_ptr<AlarmQueueImp> AlarmQueueImp::create(std::shared_ptr<AlarmManager> manager) {
    // The Token argument limits creation to this factory, which then registers the new queue as a
    // location observer through its shared pointer.
    auto queue = std::make_shared<AlarmQueueImp>(Token{}, std::move(manager));
    LocationManager::addLocationUpdateAndFailObserver(queue);
    return queue;
}

AlarmQueueImp::~AlarmQueueImp() { LocationManager::removeLocationUpdateAndFailObserver(this); }

void AlarmQueueImp::addAlarmIfNotContain(const std::shared_ptr<AlarmEntry>& entry) {
    if (!entry) return;
    // Entries are compared by pointer, so the same entry is never queued twice.
    if (std::find(needAlertAlarmQueue_.begin(), needAlertAlarmQueue_.end(), entry) == needAlertAlarmQueue_.end())
        needAlertAlarmQueue_.push_back(entry);
}

bool AlarmQueueImp::mayRing(const std::shared_ptr<AlarmEntry>& entry) const {
    if (!entry || !entry->enabled) return false;
    // With no manager, any enabled entry may ring; with a manager, the entry must still be in its
    // list.
    return !alarmManager_ || alarmManager_->indexOfEntry(entry) != AlarmManager::kNotFound;
}

void AlarmQueueImp::removeFromQueue(const std::shared_ptr<AlarmEntry>& entry) {
    needAlertAlarmQueue_.erase(std::remove(needAlertAlarmQueue_.begin(), needAlertAlarmQueue_.end(), entry),
                               needAlertAlarmQueue_.end());
}

// With 3 sounds, a soundIndex of 5 rings sound 0.
size_t AlarmQueueImp::ringIndex(const AlarmEntry& entry) {
    // A damaged store may hold an index past the list: the first ring stands in for it.
    return entry.soundIndex < AlarmEntry::getSoundList().size() ? entry.soundIndex : 0;
}

void AlarmQueueImp::startProcessIfNesessary() {
    // While an alert is up, nothing starts; the next alarm starts from alarmEntryClosed.
    if (isAlerting_) return;
    // An alarm switched off or deleted while it waited has nothing left to ring for.
    while (!needAlertAlarmQueue_.empty() && !mayRing(needAlertAlarmQueue_.front()))
        needAlertAlarmQueue_.erase(needAlertAlarmQueue_.begin());
    if (needAlertAlarmQueue_.empty()) return;
    // The front entry stays in the queue while it is shown and is removed when it is closed.
    auto entry = needAlertAlarmQueue_.front();
    showAlertViewWithEntry(entry);
    AlarmEntry::playSoundWithSoundIndex(ringIndex(*entry));
}

void AlarmQueueImp::startProcessWithAlarmEntry(const std::shared_ptr<AlarmEntry>& entry) {
    // Starts the given entry first if it is queued and may ring; otherwise it falls back to the
    // front of the queue.
    if (isAlerting_ || !entry || !entry->enabled) return;
    if (std::find(needAlertAlarmQueue_.begin(), needAlertAlarmQueue_.end(), entry) != needAlertAlarmQueue_.end() &&
        mayRing(entry)) {
        showAlertViewWithEntry(entry);
        AlarmEntry::playSoundWithSoundIndex(ringIndex(*entry));
        return;
    }
    startProcessIfNesessary();
}

void AlarmQueueImp::showAlertViewWithEntry(const std::shared_ptr<AlarmEntry>& entry) {
    isAlerting_ = true;
    showingAlarm_ = entry;
    const std::string close = kCloseButtonTitle;
    // The alert has only a close button and refers back to this queue weakly.
    alertView_ = kit::AlertView::create(kAlertTitle, AlarmTrigger::p_getAlertMessageWithEntry(*entry),
                                        weak_from_this(), &close);
    alertView_->show();
}

void AlarmQueueImp::switchOffAndTell(const std::shared_ptr<AlarmEntry>& entry) {
    // The entry is switched off before the save so the store records it as off.
    entry->enabled = false;
    if (alarmManager_) alarmManager_->save();
    kit::NotificationCenter::defaultCenter().post(kCloseAlarmNotification, kit::Value(entry));
}

void AlarmQueueImp::alarmEntryClosed() {
    auto entry = showingAlarm_;
    if (entry) {
        removeFromQueue(entry);
        switchOffAndTell(entry);
    }
    AlarmEntry::stopSound();
    // State is cleared before the next start, so that start is not blocked by isAlerting_.
    showingAlarm_.reset();
    isAlerting_ = false;
    alertView_.reset();
    startProcessIfNesessary();
}

void AlarmQueueImp::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // Only button 0 of the current alert counts; a call from any other alert is ignored.
    if (&alert == alertView_.get() && index == 0) alarmEntryClosed();
}

void AlarmQueueImp::handleLocationUpdateEvent(MapPoint) {
    if (isAlerting_ && showingAlarm_ && alertView_)
        alertView_->setMessage(AlarmTrigger::p_getAlertMessageWithEntry(*showingAlarm_));
}

void AlarmQueueImp::sendLocalNotificationWithAlarm(const std::shared_ptr<AlarmEntry>& entry) {
    if (!entry) return;
    const auto& sounds = AlarmEntry::getSoundList();
    kit::LocalNotification notification;
    if (!sounds.empty()) {
        const auto& sound = sounds[ringIndex(*entry)];
        // A sound entry of {"a", "wav"} gives the sound name "a.wav".
        notification.soundName = sound.first + "." + sound.second;
    }
    notification.alertBody = AlarmTrigger::p_getAlertMessageWithEntry(*entry);
    if (auto notifications = localNotifications()) notifications->presentNow(notification);
    // The entry is switched off even when no notification service exists. It stays queued until
    // mayRing drops it as disabled.
    switchOffAndTell(entry);
}
