#include "kit/device/desktop_notifications.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <string>

#include "kit/base/runtime_library.h"
#include "kit/base/verbose.h"

namespace kit {

namespace {

// libnotify, loaded by the first desktop notification service made: a run without a desktop
// maps none of it (nor the image libraries it brings).
struct NotifyLibrary {
    decltype(&::notify_is_initted) is_initted = nullptr;
    decltype(&::notify_init) init = nullptr;
    decltype(&::notify_uninit) uninit = nullptr;
    decltype(&::notify_get_app_name) get_app_name = nullptr;
    decltype(&::notify_get_server_info) get_server_info = nullptr;
    decltype(&::notify_notification_new) notification_new = nullptr;
    decltype(&::notify_notification_set_urgency) notification_set_urgency = nullptr;
    decltype(&::notify_notification_show) notification_show = nullptr;
    bool ok = false;
};

// Null where the library or one of its entry points is missing.
const NotifyLibrary* notifyLibrary() {
    static const NotifyLibrary library = [] {
        NotifyLibrary n;
        // Never unloaded: it keeps its connection to the session bus.
        RuntimeLibrary m("libnotify.so.4");
        m.bind("notify_is_initted", n.is_initted);
        m.bind("notify_init", n.init);
        m.bind("notify_uninit", n.uninit);
        m.bind("notify_get_app_name", n.get_app_name);
        m.bind("notify_get_server_info", n.get_server_info);
        m.bind("notify_notification_new", n.notification_new);
        m.bind("notify_notification_set_urgency", n.notification_set_urgency);
        m.bind("notify_notification_show", n.notification_show);
        n.ok = m.usable();
        if (!n.ok) note("notifications: " + m.reason());
        return n;
    }();
    return library.ok ? &library : nullptr;
}

}  // namespace

std::shared_ptr<DesktopLocalNotifications> DesktopLocalNotifications::create(const std::string& appName) {
    // Without a session bus libnotify would try to start one.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return nullptr;
    const NotifyLibrary* notify = notifyLibrary();
    if (!notify) return nullptr;
    if (!notify->is_initted() && !notify->init(appName.c_str())) return nullptr;
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
    if (!notify->get_server_info(&name, &vendor, &version, &spec)) {
        notify->uninit();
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
    // Made only once the library loaded.
    if (const NotifyLibrary* notify = notifyLibrary(); notify && notify->is_initted()) notify->uninit();
}

void DesktopLocalNotifications::presentNow(const LocalNotification& notification) {
    RecordingLocalNotifications::presentNow(notification);
    const NotifyLibrary* notify = notifyLibrary();
    if (!notify) return;
    NotifyNotification* shownNote =
        notify->notification_new(notify->get_app_name(), notification.alertBody.c_str(), nullptr);
    if (!shownNote) return;
    // An alarm wants to be seen.
    notify->notification_set_urgency(shownNote, NOTIFY_URGENCY_CRITICAL);
    GError* error = nullptr;
    if (notify->notification_show(shownNote, &error)) ++shown;
    else note(std::string("notifications: not shown: ") + (error ? error->message : "?"));
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(shownNote));
}

}  // namespace kit
