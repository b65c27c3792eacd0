// Local notifications shown on the desktop (libnotify) as well as recorded, where a session bus
// and a notification service are present.
#pragma once

#include <memory>
#include <string>

#include "kit/device/local_notifications.h"

namespace kit {

class DesktopLocalNotifications : public RecordingLocalNotifications {
public:
    // Null when no notification service answers: the program then only records.
    static std::shared_ptr<DesktopLocalNotifications> create(const std::string& appName);
    ~DesktopLocalNotifications() override;

    void presentNow(const LocalNotification& notification) override;
    // Notifications the desktop was asked to show.
    int shown = 0;

private:
    DesktopLocalNotifications() = default;
};

}  // namespace kit
