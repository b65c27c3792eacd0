// Watches the position for the bus alarms, in the foreground and in the background.
#pragma once

#include <memory>
#include <optional>

#include "app/location_manager.h"

class AlarmManager;

class AlarmTrigger : public LocationEventHandleProtocol,
                     public std::enable_shared_from_this<AlarmTrigger> {
public:
    // Registers with the location service for updates and failures, and for the
    // application's background and foreground notifications.
    static std::shared_ptr<AlarmTrigger> initWithAlarmManager(std::shared_ptr<AlarmManager> manager);
    ~AlarmTrigger() override;

    void handleLocationUpdateEvent(MapPoint location) override { lastLocation_ = location; }
    void handleLocationFailEvent() override { lastLocation_.reset(); }

    const std::shared_ptr<AlarmManager>& alarmManager() const { return alarmManager_; }
    bool inBackground() const { return inBackground_; }
    // The last position reported, none after a failure.
    const std::optional<MapPoint>& lastLocation() const { return lastLocation_; }

private:
    AlarmTrigger() = default;
    std::shared_ptr<AlarmManager> alarmManager_;
    bool inBackground_ = false;
    std::optional<MapPoint> lastLocation_;
};
