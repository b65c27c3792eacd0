/*
 * Keeps scheduled notifications in a vector and, in fireDue, moves out those whose time has come
 * and hands them to onReceive in time order; the other calls are only recorded.
 */
#include "kit/device/local_notifications.h"

#include <algorithm>

namespace kit {

void RecordingLocalNotifications::schedule(const LocalNotification& notification) {
    scheduled_.push_back(notification);
}

void RecordingLocalNotifications::presentNow(const LocalNotification& notification) {
    presented.push_back(notification);
}

void RecordingLocalNotifications::cancelAll() {
    ++cancelAllCalls;
    scheduled_.clear();
}

size_t RecordingLocalNotifications::fireDue(double now) {
    std::vector<LocalNotification> due;
    // Not-due notifications (fireDate strictly after now) stay in order at the front, so one with
    // fireDate equal to now fires.
    auto notDue = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                        [&](const LocalNotification& n) { return n.fireDate > now; });
    due.assign(notDue, scheduled_.end());
    scheduled_.erase(notDue, scheduled_.end());
    // Stable, so notifications with equal fireDate reach onReceive in the order they were
    // scheduled.
    std::stable_sort(due.begin(), due.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.fireDate < b.fireDate;
    });
    for (const LocalNotification& n : due) {
        if (onReceive) onReceive(n);
    }
    return due.size();
}

}  // namespace kit
