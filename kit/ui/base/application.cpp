/*
 * Holds one lazily created Application, which reset() replaces with a fresh one. State changes
 * call the delegate and post notifications in a fixed order, each delegate call before its
 * notification. Shown alerts and sheets are held by shared pointers until they are reported gone.
 */
#include "kit/ui/base/application.h"

#include <algorithm>
#include <cstdlib>

#include "kit/gfx/pango_text_measurer.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/base/window.h"

namespace kit {

double DeviceProfile::systemVersionNumber() const {
    // Major and minor only, so "7.1.2" compares as 7.1.
    const char* s = systemVersion.c_str();
    char* end = nullptr;
    long major = std::strtol(s, &end, 10);
    if (end == s) return 0;
    double v = double(major);
    if (*end == '.') {
        const char* m = end + 1;
        char* mend = nullptr;
        long minor = std::strtol(m, &mend, 10);
        // Minors below 10 add tenths and minors from 10 to 99 add hundredths: "7.1" gives 7.1 and
        // "7.12" gives 7.12. A minor of 100 leaves 7.0, and text not starting with a number gives
        // 0.
        if (mend != m && minor >= 0 && minor < 100) v += minor / (minor < 10 ? 10.0 : 100.0);
    }
    return v;
}

namespace {
std::unique_ptr<Application>& instance() {
    static std::unique_ptr<Application> app;
    return app;
}
}  // namespace

// The program measures with the fonts it draws with; tests switch to a deterministic measurer.
Application::Application()
    : measurer_(std::shared_ptr<TextMeasurer>(&PangoTextMeasurer::shared(), [](TextMeasurer*) {})) {}

Application& Application::shared() {
    auto& app = instance();
    if (!app) app.reset(new Application());
    return *app;
}

// The old instance is destroyed, so references taken from shared() before this call dangle.
void Application::reset() { instance().reset(new Application()); }

Rect Application::applicationFrame() const {
    Rect b = screenBounds();
    if (statusBarHidden) return b;
    // The status bar is taken as 20 points: a 320×480 screen gives a frame at y = 20 of 320×460.
    return Rect(0, 20, b.size.width, b.size.height - 20);
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

void Application::setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    // A null measurer is ignored, so textMeasurer() always has one to dereference.
    if (measurer) measurer_ = std::move(measurer);
}

void Application::post(const char* name) { NotificationCenter::defaultCenter().post(name); }

void Application::enterBackground() {
    // Already in the background: nothing is sent again.
    if (state_ == ApplicationState::Background) return;
    // The local copy keeps the delegate alive even if a callback replaces it.
    auto d = delegate_;
    if (d) d->applicationWillResignActive();
    post(kWillResignActiveNotification);
    state_ = ApplicationState::Background;
    if (d) d->applicationDidEnterBackground();
    post(kDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    auto d = delegate_;
    // Passes through Inactive, so the will-enter-foreground callback sees Inactive and
    // did-become-active sees Active.
    state_ = ApplicationState::Inactive;
    if (d) d->applicationWillEnterForeground();
    post(kWillEnterForegroundNotification);
    state_ = ApplicationState::Active;
    if (d) d->applicationDidBecomeActive();
    post(kDidBecomeActiveNotification);
}

void Application::terminate() {
    if (delegate_) delegate_->applicationWillTerminate();
    post(kWillTerminateNotification);
}

std::vector<std::shared_ptr<AlertView>> Application::visibleAlerts() const {
    return alerts_;
}

std::vector<std::shared_ptr<ActionSheet>> Application::visibleSheets() const {
    return sheets_;
}

void Application::alertShown(const std::shared_ptr<AlertView>& a) { alerts_.push_back(a); }

void Application::alertGone(const AlertView* a) {
    alerts_.erase(std::remove_if(alerts_.begin(), alerts_.end(),
                                 [&](auto& p) { return p.get() == a; }),
                  alerts_.end());
}

void Application::sheetShown(const std::shared_ptr<ActionSheet>& s) { sheets_.push_back(s); }

void Application::sheetGone(const ActionSheet* s) {
    sheets_.erase(std::remove_if(sheets_.begin(), sheets_.end(),
                                 [&](auto& p) { return p.get() == s; }),
                  sheets_.end());
}

}  // namespace kit
