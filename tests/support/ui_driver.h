// Drives the headless interface as a person would, and reads what the screen shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/alert_view.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/base/view_controller.h"
#include "kit/ui/base/window.h"

namespace testing_support {

// Makes a fresh application with the given device profile, the fixed text measurer and a key
// window of the screen's size, on a virtual clock. Touches carry the clock's time.
class UiDriver {
public:
    explicit UiDriver(const kit::DeviceProfile& profile = {});
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    kit::Window& window() { return *window_; }
    const std::shared_ptr<kit::Window>& windowPtr() const { return window_; }
    void setRoot(std::shared_ptr<kit::ViewController> controller);

    // ---- input ----
    // A quick tap at a window point; false when nothing took the touch.
    bool tap(kit::Point windowPoint);
    // A tap at the centre of the view's visible part, hit-tested as a user's would be: false
    // when the view is not on the window, hidden or covered there.
    bool tap(const kit::View& view);
    bool tapText(const std::string& text);  // the first visible label/button/field showing it
    // A finger held still for the given time (the clock advances meanwhile).
    void press(kit::Point windowPoint, double seconds);
    // A finger moved in steps from one point to another over the given time.
    void drag(kit::Point from, kit::Point to, int steps = 10, double seconds = 0.3);
    // A quick 100-point move across the view's centre in the direction.
    void swipe(const kit::View& view, kit::SwipeDirection direction);
    // Typing into the first responder (a text field or text view).
    bool type(const std::string& text);
    bool backspace(int count = 1);
    bool pressReturn();
    // Alerts and action sheets: the topmost one, by button title or index.
    bool tapAlertButton(const std::string& title);
    bool tapAlertButton(int index);
    bool tapSheetButton(const std::string& title);
    bool tapSheetButton(int index);

    // The application leaves for the background and comes back.
    void enterBackground();
    void enterForeground();

    // ---- time ----
    void advance(double seconds);
    // Runs timers and animations until nothing is due within the horizon.
    void settle(double horizonSeconds = 5);
    double now() const;

    // ---- reading ----
    template <typename T>
    T* find(const std::function<bool(const T&)>& pred = {}) const;
    kit::View* findText(const std::string& text) const;
    kit::View* findTag(int tag) const;
    // Texts of visible labels, buttons and fields, top to bottom then left to right.
    std::vector<std::string> visibleTexts() const;
    // Indented tree of visible views: class, frame in window coordinates, alpha, what each shows;
    // with facts, each line ends in " | " and what a screen check reads (see view_facts.h).
    enum class Dump { Plain, WithFacts };
    std::string dump(Dump detail = Dump::Plain) const;
    std::vector<std::string> navigationStack() const;
    kit::ViewController* topScreen() const;
    std::vector<std::shared_ptr<kit::AlertView>> alerts() const;
    std::vector<std::shared_ptr<kit::ActionSheet>> sheets() const;

    // ---- pictures ----
    // Renders the window to a PNG (the last picture is kept for pixel probes).
    bool screenshot(const std::string& path, float scale = 2);
    // Pixel of the last screenshot at a window point, as straight RGBA.
    kit::Color pixel(kit::Point windowPoint) const;

private:
    void touch(kit::TouchPhase phase, kit::Point p);
    void visit(kit::View& v, const std::function<void(kit::View&)>& fn) const;
    bool isShown(const kit::View& v) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<kit::Window> window_;
    int nextTouch_ = 1;
};

template <typename T>
T* UiDriver::find(const std::function<bool(const T&)>& pred) const {
    T* found = nullptr;
    visit(*window_, [&](kit::View& v) {
        if (found) return;
        auto* t = dynamic_cast<T*>(&v);
        if (t && isShown(v) && (!pred || pred(*t))) found = t;
    });
    return found;
}

}  // namespace testing_support
