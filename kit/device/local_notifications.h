// Local notifications (alarms that ring while the application is away), badge and push sign-up.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kit {

struct LocalNotification {
    double fireDate = 0;  // seconds on the clock the scheduler is asked with
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    int badgeNumber = 0;
    std::map<std::string, std::string> userInfo;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void schedule(const LocalNotification& notification) = 0;
    // Shown at once (the application is in the background).
    virtual void presentNow(const LocalNotification& notification) = 0;
    virtual void cancelAll() = 0;
    virtual std::vector<LocalNotification> scheduled() const = 0;

    virtual void setBadgeNumber(int number) = 0;
    virtual int badgeNumber() const = 0;
    // Types as a mask: badge 1, sound 2, alert 4.
    virtual void registerForRemoteNotifications(int typesMask) = 0;
};

// Keeps notifications in memory; tests (or the sample tour) make them fire.
class RecordingLocalNotifications : public LocalNotifications {
public:
    // What the application does with a notification that reached it.
    std::function<void(const LocalNotification&)> onReceive;

    void schedule(const LocalNotification& notification) override;
    void presentNow(const LocalNotification& notification) override;
    void cancelAll() override;
    std::vector<LocalNotification> scheduled() const override { return scheduled_; }
    void setBadgeNumber(int number) override { badge_ = number; }
    int badgeNumber() const override { return badge_; }
    void registerForRemoteNotifications(int typesMask) override { remoteRegistrations.push_back(typesMask); }

    // Every scheduled notification due at `now`, earliest first, leaves the schedule and reaches
    // onReceive (after all of them left, so a handler may cancel or schedule freely). Returns how
    // many fired.
    size_t fireDue(double now);

    std::vector<LocalNotification> presented;
    std::vector<int> remoteRegistrations;
    int cancelAllCalls = 0;

private:
    std::vector<LocalNotification> scheduled_;
    int badge_ = 0;
};

}  // namespace kit
