/*
 * Implements UiDriver on a fresh shared application with the fixed text measurer and a key window
 * the size of the screen. Input methods lay the window out, send touch phases that carry the
 * virtual clock's time, and share one touch id per gesture until it ends. Afterwards they call
 * advance(0) so work queued by the event runs before the caller looks. Reading methods walk the
 * view tree depth-first through visit and keep only views that isShown accepts. Screenshots keep
 * the last image and its scale so pixel() can probe it later.
 */
#include "tests/support/ui_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/controls/text_view.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "tests/support/view_facts.h"

namespace testing_support {

using namespace kit;

// lastScale converts window points to pixels of lastShot in pixel().
struct UiDriver::Impl {
    VirtualClock clock;  // on the main loop; starts and ends with a clean loop
    std::shared_ptr<Image> lastShot;
    float lastScale = 1;
};

namespace {

// %g keeps dumps short: 100.0 prints as "100" and 12.5 as "12.5", with at most six significant
// digits.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

std::string rectText(const Rect& r) {
    return "(" + num(r.origin.x) + "," + num(r.origin.y) + "," + num(r.size.width) + "," + num(r.size.height) + ")";
}

// Parts a button draws itself with; dumps and text lists show the button instead.
bool isButtonPart(const View& v) {
    // The cast gives null when the parent is not a Button, including when there is no parent.
    auto* b = dynamic_cast<const Button*>(v.superview());
    return b && (&v == b->titleLabel() || &v == b->imageView() || &v == b->backgroundView());
}

}  // namespace

// The resets come first so the device profile and text measurer set next land on a fresh
// application.
UiDriver::UiDriver(const DeviceProfile& profile) : impl_(std::make_unique<Impl>()) {
    Application::reset();
    Animator::reset();
    Application::shared().setDevice(profile);
    Application::shared().setTextMeasurer(std::make_shared<FixedTextMeasurer>());
    window_ = std::make_shared<Window>(Application::shared().screenBounds());
    window_->makeKeyAndVisible();
}

// The root is detached before the reset, and the loop is drained before the animator reset, so
// work queued by the teardown still runs.
UiDriver::~UiDriver() {
    window_->setRootViewController(nullptr);
    Application::reset();
    impl_->clock.runUntilIdle();
    Animator::reset();
}

void UiDriver::setRoot(std::shared_ptr<ViewController> controller) {
    window_->setRootViewController(std::move(controller));
    advance(0);
}

double UiDriver::now() const { return impl_->clock.now(); }

void UiDriver::advance(double seconds) { impl_->clock.advance(seconds); }

// Example: now 10, horizon 5, timers due at 10.2 and 16. The clock moves to 10.2 and runs the
// first timer, then stops because 16 > 15, so now() stays 10.2. max(0, …) turns an overdue timer
// into advance(0).
void UiDriver::settle(double horizon) {
    // Everything due within the horizon runs; time stops at the last thing that ran (a repeating
    // timer keeps it going to the horizon).
    double end = now() + horizon;
    impl_->clock.runUntilIdle();
    while (auto next = RunLoop::main().nextTimerTime()) {
        if (*next > end) break;
        impl_->clock.advance(std::max(0.0, *next - now()));
    }
}

// nextTouch_ is the touch id; callers increment it only after Ended, so every phase of one gesture
// shares an id.
void UiDriver::touch(TouchPhase phase, Point p) {
    window_->layoutIfNeeded();  // the screen is laid out before each event, as on the device
    window_->sendTouch(nextTouch_, phase, p, now());
}

// The hit test is taken before the touches, so the result tells whether anything lay under the
// finger before the tap's own effects.
bool UiDriver::tap(Point p) {
    window_->layoutIfNeeded();
    View* hit = window_->hitTest(p);
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
    ++nextTouch_;
    advance(0);
    return hit != nullptr;
}

// A view at (300,0,100,50) on a 320-wide window has the visible part (300,0,20,50) and is tapped
// at (310,25). An ancestor as hit is accepted because it contains the view.
bool UiDriver::tap(const View& view) {
    window_->layoutIfNeeded();
    if (!isShown(view)) return false;
    Rect r = view.convertRectTo(view.bounds(), nullptr).intersection(window_->bounds());
    if (r.isEmpty()) return false;
    Point c = r.center();
    View* hit = window_->hitTest(c);
    // The view (or something inside it) must be what a finger there reaches.
    if (!hit || !(hit == &view || hit->isDescendantOf(&view) || view.isDescendantOf(hit))) return false;
    return tap(c);
}

// A button's own label is swapped for the button, so the hit check in tap(view) compares against
// the button.
bool UiDriver::tapText(const std::string& text) {
    View* v = findText(text);
    if (!v) return false;
    if (isButtonPart(*v)) v = v->superview();
    return tap(*v);
}

void UiDriver::press(Point p, double seconds) {
    touch(TouchPhase::Began, p);
    advance(seconds);
    touch(TouchPhase::Ended, p);
    ++nextTouch_;
    advance(0);
}

// With the defaults of 10 steps over 0.3 s, a Moved is sent every 0.03 s, linearly spaced, and the
// last one is exactly at `to`. steps below 1 count as 1.
void UiDriver::drag(Point from, Point to, int steps, double seconds) {
    steps = std::max(1, steps);
    touch(TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        float f = float(i) / float(steps);
        touch(TouchPhase::Moved, Point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touch(TouchPhase::Ended, to);
    ++nextTouch_;
    advance(0);
}

// For Right, the finger goes from centre.x − 50 to centre.x + 50 in 5 steps over 0.1 s; visibility
// is not checked.
void UiDriver::swipe(const View& view, SwipeDirection direction) {
    Point c = view.convertRectTo(view.bounds(), nullptr).center();
    Point d{};
    switch (direction) {
        case SwipeDirection::Right: d = {100, 0}; break;
        case SwipeDirection::Left: d = {-100, 0}; break;
        case SwipeDirection::Up: d = {0, -100}; break;
        case SwipeDirection::Down: d = {0, 100}; break;
    }
    drag(Point{c.x - d.x / 2, c.y - d.y / 2}, Point{c.x + d.x / 2, c.y + d.y / 2}, 5, 0.1);
}

// The last visible alert is treated as topmost; an unknown title gives −1 and false.
bool UiDriver::tapAlertButton(const std::string& title) {
    auto list = Application::shared().visibleAlerts();
    if (list.empty()) return false;
    int i = list.back()->indexOfButtonTitle(title);
    return i >= 0 && tapAlertButton(i);
}

// tap(view) still requires the button to be shown and reachable at its centre.
bool UiDriver::tapAlertButton(int index) {
    auto list = Application::shared().visibleAlerts();
    if (list.empty()) return false;
    Button* b = list.back()->buttonAtIndex(index);
    return b && tap(*b);
}

bool UiDriver::tapSheetButton(const std::string& title) {
    auto list = Application::shared().visibleSheets();
    if (list.empty()) return false;
    int i = list.back()->indexOfButtonTitle(title);
    return i >= 0 && tapSheetButton(i);
}

bool UiDriver::tapSheetButton(int index) {
    auto list = Application::shared().visibleSheets();
    if (list.empty()) return false;
    Button* b = list.back()->buttonAtIndex(index);
    return b && tap(*b);
}

namespace {
// Null when there is no first responder or it does not accept text.
TextInput* input(Window& w) { return dynamic_cast<TextInput*>(w.firstResponder()); }
}  // namespace

// At least one byte is consumed per step, so an undecodable byte still advances. The responder is
// looked up again for each character because an insertion may move focus. Without one, it returns
// false at once, keeps what was already typed and skips advance(0).
bool UiDriver::type(const std::string& text) {
    // One character at a time, as a keyboard sends them.
    bool all = true;
    for (size_t i = 0; i < text.size();) {
        size_t n = std::max<size_t>(1, decodeUtf8(text, i).bytes);
        TextInput* in = input(*window_);
        if (!in) return false;
        all = in->insertText(text.substr(i, n)) && all;
        i += n;
    }
    advance(0);
    return all;
}

// A count of 0 only runs advance(0) and returns true.
bool UiDriver::backspace(int count) {
    bool all = true;
    for (int i = 0; i < count; ++i) {
        TextInput* in = input(*window_);
        if (!in) return false;
        all = in->deleteBackward() && all;
    }
    advance(0);
    return all;
}

// True only means a text input received the key, not what it did with it.
bool UiDriver::pressReturn() {
    TextInput* in = input(*window_);
    if (!in) return false;
    in->returnKey();
    advance(0);
    return true;
}

// Layout runs only at the window root. Subviews are copied so fn may change the tree without
// breaking the iteration.
void UiDriver::visit(View& v, const std::function<void(View&)>& fn) const {
    if (&v == window_.get()) window_->layoutIfNeeded();
    fn(v);
    auto copy = v.subviews();
    for (auto& s : copy) visit(*s, fn);
}

// Hidden or alpha ≤ 0.01 anywhere up the chain hides the view, and a view not attached to the
// window counts as not shown.
bool UiDriver::isShown(const View& v) const {
    const View* p = &v;
    for (; p; p = p->superview()) {
        if (p->hidden || p->alpha <= 0.01f) return false;
        if (p == window_.get()) return true;
    }
    return false;
}

namespace {
// Only these three classes show text; every other view gives "", which visibleTexts skips.
std::string shownText(View& v) {
    if (auto* l = dynamic_cast<Label*>(&v)) return l->text;
    if (auto* f = dynamic_cast<TextField*>(&v)) return f->displayText();
    if (auto* t = dynamic_cast<TextView*>(&v)) return t->text();
    return {};
}
}  // namespace

View* UiDriver::findText(const std::string& text) const {
    View* found = nullptr;
    visit(*window_, [&](View& v) {
        if (!found && isShown(v) && shownText(v) == text) found = &v;
    });
    return found;
}

View* UiDriver::findTag(int tag) const {
    View* found = nullptr;
    visit(*window_, [&](View& v) {
        if (!found && isShown(v) && v.tag == tag) found = &v;
    });
    return found;
}

// Rows compare by exact origin.y, so y = 40 comes before y = 41 even when x is smaller. The stable
// sort keeps tree order for equal origins.
std::vector<std::string> UiDriver::visibleTexts() const {
    struct Item {
        Rect r;
        size_t order;
        std::string text;
    };
    std::vector<Item> items;
    visit(*window_, [&](View& v) {
        if (!isShown(v)) return;
        std::string t = shownText(v);
        if (t.empty()) return;
        items.push_back({v.convertRectTo(v.bounds(), nullptr), items.size(), t});
    });
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.r.origin.y != b.r.origin.y) return a.r.origin.y < b.r.origin.y;
        return a.r.origin.x < b.r.origin.x;
    });
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i.text);
    return out;
}

// A hidden or near-transparent view drops out with its whole subtree. Each depth adds two spaces,
// and button parts are left to their button.
std::string UiDriver::dump(Dump detail) const {
    std::ostringstream out;
    std::function<void(View&, int)> walk = [&](View& v, int depth) {
        if (v.hidden || v.alpha <= 0.01f) return;
        out << std::string(size_t(depth) * 2, ' ') << v.className() << " "
            << rectText(v.convertRectTo(v.bounds(), nullptr));
        if (v.alpha < 1) out << " alpha=" << num(v.alpha);
        std::string d = v.describe();
        if (detail == Dump::WithFacts) {
            // One line per view, whatever its text holds.
            for (size_t at = 0; (at = d.find('\n', at)) != std::string::npos;) d.replace(at, 1, "\\n");
        }
        if (!d.empty()) out << " " << d;
        if (detail == Dump::WithFacts) out << " |" << viewFacts(v);
        out << "\n";
        for (auto& s : v.subviews())
            if (!isButtonPart(*s)) walk(*s, depth + 1);
    };
    window_->layoutIfNeeded();
    walk(*window_, 0);
    return out.str();
}

// Empty unless the root is a navigation controller.
std::vector<std::string> UiDriver::navigationStack() const {
    std::vector<std::string> out;
    auto nav = std::dynamic_pointer_cast<NavigationController>(window_->rootViewController());
    if (!nav) return out;
    for (auto& c : nav->viewControllers()) out.push_back(c->className());
    return out;
}

ViewController* UiDriver::topScreen() const {
    auto root = window_->rootViewController();
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(root)) return nav->topViewController().get();
    return root.get();
}

std::vector<std::shared_ptr<AlertView>> UiDriver::alerts() const { return Application::shared().visibleAlerts(); }

std::vector<std::shared_ptr<ActionSheet>> UiDriver::sheets() const { return Application::shared().visibleSheets(); }

void UiDriver::enterBackground() {
    Application::shared().enterBackground();
    advance(0);
}

void UiDriver::enterForeground() {
    Application::shared().enterForeground();
    advance(0);
}

// The image is kept even when writing the PNG fails; false on a null render or a failed write.
bool UiDriver::screenshot(const std::string& path, float scale) {
    impl_->lastShot = ViewRenderer::render(*window_, scale, true);
    impl_->lastScale = scale;
    return impl_->lastShot && impl_->lastShot->writePng(path);
}

// With scale 2, window point (10.6,5) reads pixel (21,10) because the int conversion truncates. A
// default Color is returned before any screenshot.
Color UiDriver::pixel(Point p) const {
    if (!impl_->lastShot) return {};
    return impl_->lastShot->colorAt(int(p.x * impl_->lastScale), int(p.y * impl_->lastScale));
}

}  // namespace testing_support
