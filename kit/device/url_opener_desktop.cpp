#include <gio/gio.h>
#include <unistd.h>

#include "kit/base/runtime_library.h"
#include "kit/base/verbose.h"
#include "kit/device/url_opener.h"

namespace kit {

namespace {

// GIO, loaded when the first address is looked at: a run that opens none maps none of it.
struct GioLibrary {
    decltype(&::g_app_info_get_default_for_uri_scheme) default_for_uri_scheme = nullptr;
    decltype(&::g_app_info_launch_default_for_uri) launch_default_for_uri = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
    decltype(&::g_error_free) error_free = nullptr;
    bool ok = false;
};

const GioLibrary* gioLibrary() {
    static const GioLibrary library = [] {
        GioLibrary g;
        // GObject's and GLib's entry points come through GIO, which depends on both.
        RuntimeLibrary m("libgio-2.0.so.0");
        m.bind("g_app_info_get_default_for_uri_scheme", g.default_for_uri_scheme);
        m.bind("g_app_info_launch_default_for_uri", g.launch_default_for_uri);
        m.bind("g_object_unref", g.object_unref);
        m.bind("g_error_free", g.error_free);
        g.ok = m.usable();
        if (!g.ok) note("addresses: " + m.reason());
        return g;
    }();
    return library.ok ? &library : nullptr;
}

// Inside a sandbox the portal chooses the application, and the sandbox lists none of them.
bool sandboxed() { return access("/.flatpak-info", F_OK) == 0; }

}  // namespace

bool DesktopUrlOpener::canOpenUrl(const std::string& url) const {
    const std::string scheme = urlScheme(url);
    const GioLibrary* gio = gioLibrary();
    if (scheme.empty() || !gio) return false;
    if (sandboxed()) return true;
    GAppInfo* handler = gio->default_for_uri_scheme(scheme.c_str());
    if (!handler) return false;
    gio->object_unref(handler);
    return true;
}

bool DesktopUrlOpener::openUrl(const std::string& url) {
    if (!canOpenUrl(url)) return false;
    const GioLibrary* gio = gioLibrary();
    GError* error = nullptr;
    const bool launched = gio->launch_default_for_uri(url.c_str(), nullptr, &error);
    if (error) {
        note("addresses: " + urlScheme(url) + " handler failed: " + error->message);
        gio->error_free(error);
    }
    return launched;
}

}  // namespace kit
