// The due bus alarms: one alert with its ring at a time in the foreground, a local notification
// at once in the background.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "context/location_manager.h"
#include "kit/ui/containers/alert_view.h"

class AlarmEntry;
class AlarmManager;

namespace kit {
class LocalNotifications;
}

// What the trigger asks of the queue.
class AlarmQueue {
public:
    virtual ~AlarmQueue() = default;
    virtual void addAlarmIfNotContain(const std::shared_ptr<AlarmEntry>& entry) = 0;
    virtual void startProcessIfNesessary() = 0;
    virtual void startProcessWithAlarmEntry(const std::shared_ptr<AlarmEntry>& entry) = 0;
    virtual void sendLocalNotificationWithAlarm(const std::shared_ptr<AlarmEntry>& entry) = 0;
};

class AlarmQueueImp : public AlarmQueue,
                      public LocationEventHandleProtocol,
                      public kit::AlertViewDelegate,
                      public std::enable_shared_from_this<AlarmQueueImp> {
    struct Token {};

public:
    // Posted with the alarm as its object once it rang and was switched off.
    static constexpr const char* kCloseAlarmNotification = "alarmQueue_close_alarm";
    static constexpr const char* kAlertTitle = "到站提醒";
    static constexpr const char* kCloseButtonTitle = "关闭闹铃";

    // Registers with the location service so that the alert's distance counts down.
    static std::shared_ptr<AlarmQueueImp> create(std::shared_ptr<AlarmManager> manager);
    AlarmQueueImp(Token, std::shared_ptr<AlarmManager> manager) : alarmManager_(std::move(manager)) {}
    ~AlarmQueueImp() override;

    void addAlarmIfNotContain(const std::shared_ptr<AlarmEntry>& entry) override;
    void startProcessIfNesessary() override;
    void startProcessWithAlarmEntry(const std::shared_ptr<AlarmEntry>& entry) override;
    void sendLocalNotificationWithAlarm(const std::shared_ptr<AlarmEntry>& entry) override;

    void showAlertViewWithEntry(const std::shared_ptr<AlarmEntry>& entry);
    // The user closed the alert: the alarm is switched off and saved, the next one shows.
    void alarmEntryClosed();

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void handleLocationUpdateEvent(MapPoint location) override;
    void handleLocationFailEvent() override {}

    const std::vector<std::shared_ptr<AlarmEntry>>& needAlertAlarmQueue() const { return needAlertAlarmQueue_; }
    bool isAlerting() const { return isAlerting_; }
    const std::shared_ptr<kit::AlertView>& alertView() const { return alertView_; }
    const std::shared_ptr<AlarmEntry>& showingAlarm() const { return showingAlarm_; }

    // Where background notifications go; a recording sink unless the application sets its own.
    static std::shared_ptr<kit::LocalNotifications> localNotifications();

private:
    // Still in the store and switched on: only such an alarm may ring.
    bool mayRing(const std::shared_ptr<AlarmEntry>& entry) const;
    void removeFromQueue(const std::shared_ptr<AlarmEntry>& entry);
    void switchOffAndTell(const std::shared_ptr<AlarmEntry>& entry);
    static size_t ringIndex(const AlarmEntry& entry);

    std::shared_ptr<AlarmManager> alarmManager_;
    std::vector<std::shared_ptr<AlarmEntry>> needAlertAlarmQueue_;
    bool isAlerting_ = false;
    std::shared_ptr<kit::AlertView> alertView_;
    std::shared_ptr<AlarmEntry> showingAlarm_;
};
