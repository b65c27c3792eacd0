// Watches the position for the bus alarms, in the foreground and in the background.
#pragma once

#include <memory>

class AlarmManager;

class AlarmTrigger : public std::enable_shared_from_this<AlarmTrigger> {
public:
    // Registers for the application's background and foreground notifications.
    static std::shared_ptr<AlarmTrigger> initWithAlarmManager(std::shared_ptr<AlarmManager> manager);

    const std::shared_ptr<AlarmManager>& alarmManager() const { return alarmManager_; }
    bool inBackground() const { return inBackground_; }

private:
    AlarmTrigger() = default;
    std::shared_ptr<AlarmManager> alarmManager_;
    bool inBackground_ = false;
};
