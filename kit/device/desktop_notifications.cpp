#include "kit/device/desktop_notifications.h"

#include <libnotify/notify.h>

#include <cstdlib>

#include "kit/base/verbose.h"

namespace kit {

std::shared_ptr<DesktopLocalNotifications> DesktopLocalNotifications::create(const std::string& appName) {
    // Without a session bus libnotify would try to start one.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return nullptr;
    if (!notify_is_initted() && !notify_init(appName.c_str())) return nullptr;
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
    if (!notify_get_server_info(&name, &vendor, &version, &spec)) {
        notify_uninit();
        return nullptr;
    }
    note(std::string("notifications: shown by ") + (name ? name : "?"));
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(spec);
    return std::shared_ptr<DesktopLocalNotifications>(new DesktopLocalNotifications());
}

DesktopLocalNotifications::~DesktopLocalNotifications() {
    if (notify_is_initted()) notify_uninit();
}

void DesktopLocalNotifications::presentNow(const LocalNotification& notification) {
    RecordingLocalNotifications::presentNow(notification);
    NotifyNotification* shownNote = notify_notification_new(notify_get_app_name(), notification.alertBody.c_str(), nullptr);
    if (!shownNote) return;
    // An alarm wants to be seen.
    notify_notification_set_urgency(shownNote, NOTIFY_URGENCY_CRITICAL);
    GError* error = nullptr;
    if (notify_notification_show(shownNote, &error)) ++shown;
    else note(std::string("notifications: not shown: ") + (error ? error->message : "?"));
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(shownNote));
}

}  // namespace kit
