// Watches the position for the bus alarms: once a second in the foreground and at every location
// update, it hands each enabled alarm whose station is near enough to the alarm queue.
#pragma once

#include <memory>

#include "context/location_manager.h"

class AlarmEntry;
class AlarmManager;
class AlarmQueue;

namespace kit {
class Timer;
}

class AlarmTrigger : public LocationEventHandleProtocol,
                     public std::enable_shared_from_this<AlarmTrigger> {
public:
    static constexpr double kCheckInterval = 1.0;

    // Registers with the location service for updates and failures and for the application's
    // background and foreground notifications, and starts the check timer.
    static std::shared_ptr<AlarmTrigger> initWithAlarmManager(std::shared_ptr<AlarmManager> manager);
    ~AlarmTrigger() override;

    void handleLocationUpdateEvent(MapPoint location) override;
    // A failure leaves the position at (0, 0), which the check already ignores.
    void handleLocationFailEvent() override {}

    // Shows the first waiting alarm, or the one of that id; nothing before any alarm was due.
    void showAlertViewIfNesessary();
    void showAlertViewWithEntryId(const std::string& entryId);

    // "<station>还有<metres>米就要到站了，请携带好随身物品准备下车"; metres truncated.
    static std::string p_getAlertMessageWithEntry(const AlarmEntry& entry);

    const std::shared_ptr<AlarmManager>& alarmManager() const { return alarmManager_; }
    // Made the first time an alarm is due.
    const std::shared_ptr<AlarmQueue>& queue() const { return queue_; }
    // None while in the background.
    const std::shared_ptr<kit::Timer>& timer() const { return timer_; }

    void p_checkAllAlarms();

private:
    AlarmTrigger() = default;
    void p_createTimer();
    void p_releaseTimer();
    void p_enterBackgroundHandler();
    void p_enterForgroundHandler();

    std::shared_ptr<AlarmManager> alarmManager_;
    std::shared_ptr<AlarmQueue> queue_;
    std::shared_ptr<kit::Timer> timer_;
};
