// The application object: device profile, key window, app state, text measurer, alerts on screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/gfx/text_measurer.h"

namespace kit {

class Window;
class AlertView;
class ActionSheet;

enum class DeviceIdiom { Phone, Pad };
enum class ApplicationState { Active, Inactive, Background };

struct DeviceProfile {
    Size screenSize{320, 480};  // points, status bar included
    float scale = 2;
    std::string systemVersion = "7.0";
    DeviceIdiom idiom = DeviceIdiom::Phone;

    // "7.0.4" -> 7.0; unparsable -> 0.
    double systemVersionNumber() const;
    bool isPad() const { return idiom == DeviceIdiom::Pad; }
};

// What the application tells its delegate, in the platform's order.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
};

class Application {
public:
    // Notification names posted (no object) around state changes, after the delegate ran.
    static constexpr const char* kDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* kWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* kWillResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* kWillTerminateNotification = "ApplicationWillTerminateNotification";

    static Application& shared();
    // A fresh application (tests): default profile, no windows, fixed text measurer.
    static void reset();

    const DeviceProfile& device() const { return device_; }
    void setDevice(const DeviceProfile& profile) { device_ = profile; }
    Rect screenBounds() const { return Rect(Point{}, device_.screenSize); }
    // The screen below the status bar (the whole screen when the bar is hidden).
    Rect applicationFrame() const;
    bool statusBarHidden = false;

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window);

    TextMeasurer& textMeasurer() const { return *measurer_; }
    void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
    ApplicationState state() const { return state_; }
    void enterBackground();
    void enterForeground();
    void terminate();

    // Alerts and sheets currently shown, oldest first.
    std::vector<std::shared_ptr<AlertView>> visibleAlerts() const;
    std::vector<std::shared_ptr<ActionSheet>> visibleSheets() const;
    void alertShown(const std::shared_ptr<AlertView>& a);
    void alertGone(const AlertView* a);
    void sheetShown(const std::shared_ptr<ActionSheet>& s);
    void sheetGone(const ActionSheet* s);

    // Keeps the screen from dimming and locking while the application is in front.
    bool idleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    // Switches every animation to instant (model values are final anyway; completions at once).
    bool animationsEnabled = true;

private:
    Application();
    void post(const char* name);

    DeviceProfile device_;
    std::weak_ptr<Window> keyWindow_;
    std::shared_ptr<TextMeasurer> measurer_;
    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Active;
    bool idleTimerDisabled_ = false;
    std::vector<std::shared_ptr<AlertView>> alerts_;  // shown alerts are kept alive until dismissed
    std::vector<std::shared_ptr<ActionSheet>> sheets_;
};

}  // namespace kit
