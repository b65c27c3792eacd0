#include "kit/window/window_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/control.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/navigation_bar.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/navigation_item.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/web_view.h"
#include "kit/ui/controls/text_input.h"

namespace kit {

namespace {

// Steps of a wheel pinch between the fingers going down and lifting.
constexpr int kPinchSteps = 4;
// Time between two synthetic touch events: recognisers that measure speed never divide by zero.
constexpr double kStepSeconds = 0.016;

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

std::string pointText(Point p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g", std::round(p.x * 10) / 10, std::round(p.y * 10) / 10);
    return buf;
}

bool showing(const View* v) {
    for (; v; v = v->superview())
        if (v->hidden || v->alpha <= 0.01f) return false;
    return true;
}

Point clampTo(const Rect& box, Point p) {
    return {std::clamp(p.x, box.minX() + 1, std::max(box.minX() + 1, box.maxX() - 1)),
            std::clamp(p.y, box.minY() + 1, std::max(box.minY() + 1, box.maxY() - 1))};
}

TextInput* textInputOf(Window& window) { return dynamic_cast<TextInput*>(window.firstResponder()); }

void collectBars(View& view, std::vector<NavigationBar*>& bars) {
    if (!showing(&view)) return;
    if (auto* bar = dynamic_cast<NavigationBar*>(&view)) bars.push_back(bar);
    for (auto& sub : view.subviews()) collectBars(*sub, bars);
}

}  // namespace

WindowInput::WindowInput(std::function<double()> now) : now_(std::move(now)) {
    if (!now_) now_ = [] { return RunLoop::main().now(); };
}

double WindowInput::stamp() {
    // Strictly increasing, even for several touches made from one event.
    lastStamp_ = std::max(now_(), lastStamp_ + kStepSeconds);
    return lastStamp_;
}

void WindowInput::note(std::string line) {
    if (keepLog) log.push_back(std::move(line));
}

void WindowInput::touch(Window& window, int id, TouchPhase phase, Point point) {
    note("touch " + std::to_string(id) + " " + phaseName(phase) + " " + pointText(point));
    window.sendTouch(id, phase, point, stamp());
}

View* WindowInput::pinchTarget(Window& window, Point point) {
    for (View* v = window.hitTest(window.convertPointFrom(point, nullptr)); v; v = v->superview())
        if (v->multipleTouchEnabled) return v;
    return nullptr;
}

bool WindowInput::handle(Window& window, const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::ButtonDown: {
            // A finger goes down only while no synthetic ones are on the glass.
            if (pressed_ != Press::None || pinch_) return false;
            dropHeldBacks();
            View* target = event.ctrl ? pinchTarget(window, event.point) : nullptr;
            if (target) {
                pressed_ = Press::Rotate;
                pivot_ = event.point;
                rotateBox_ = target->convertRectTo(target->bounds(), nullptr);
                rotateTo(window, event.point, TouchPhase::Began);
            } else {
                pressed_ = Press::Touch;
                touch(window, kMouseTouch, TouchPhase::Began, event.point);
            }
            lastPoint_ = event.point;
            return true;
        }
        case Kind::Motion:
            if (pressed_ == Press::None || event.point == lastPoint_) return false;
            lastPoint_ = event.point;
            if (pressed_ == Press::Rotate) rotateTo(window, event.point, TouchPhase::Moved);
            else touch(window, kMouseTouch, TouchPhase::Moved, event.point);
            return true;
        case Kind::ButtonUp: {
            if (pressed_ == Press::None) return false;
            Press was = pressed_;
            pressed_ = Press::None;
            if (was == Press::Rotate) rotateTo(window, event.point, TouchPhase::Ended);
            else touch(window, kMouseTouch, TouchPhase::Ended, event.point);
            return true;
        }
        case Kind::Wheel: {
            if (pressed_ != Press::None || event.wheel == 0) return false;
            if (pinch_) return pinch(window, window, event.point, event.wheel);
            if (View* target = pinchTarget(window, event.point))
                return pinch(window, *target, event.point, event.wheel);
            return scroll(window, event.point, event.wheel);
        }
        case Kind::Key: return key(window, event.key);
        case Kind::Text: {
            TextInput* input = textInputOf(window);
            if (!input || event.text.empty()) return false;
            if (!input->markedText().empty()) input->setMarkedText("");
            note("insert " + event.text);
            input->insertText(event.text);
            return true;
        }
        case Kind::Composition: {
            TextInput* input = textInputOf(window);
            if (!input || input->markedText() == event.text) return false;
            note("marked " + event.text);
            input->setMarkedText(event.text);
            return true;
        }
    }
    return false;
}

// Two fingers on either side of the pivot, turned by how far the pointer went sideways.
void WindowInput::rotateTo(Window& window, Point point, TouchPhase phase) {
    const float angle = (point.x - pivot_.x) * kRotationPerPoint;
    const Point offset{kFingerSpread * std::cos(angle), kFingerSpread * std::sin(angle)};
    touch(window, kFirstFinger, phase, clampTo(rotateBox_, {pivot_.x - offset.x, pivot_.y - offset.y}));
    touch(window, kSecondFinger, phase, clampTo(rotateBox_, {pivot_.x + offset.x, pivot_.y + offset.y}));
}

struct WindowInput::Pinch {
    std::weak_ptr<View> window;
    Rect box;
    Point point;
    Point axis{1, 0};  // from the pointer towards the second finger
    float from = 0, to = 0;
    int step = 0;
};

// Two fingers around the pointer moving apart (away from the person) or together, never closer
// than twice kFingerSpread: a pinch out starts wide and ends there. They lie along the first
// line through the pointer (across, down, diagonal) with room for them in the view, so that the
// pointer stays their middle and keeps its place through the zoom; near a corner they move into
// the view along the roomiest line. Notches beyond one, and those that come while a pinch is
// under way, make the next pinch.
bool WindowInput::pinch(Window& window, View& target, Point point, float notches) {
    const float now = std::clamp(notches, -1.0f, 1.0f);
    if (pinch_ || now != notches) {
        pendingNotches_ += pinch_ ? notches : notches - now;
        pendingPoint_ = point;
        if (pinch_) return true;
    }
    pinch_ = std::make_shared<Pinch>();
    pinch_->window = window.weak_from_this();
    const Rect box = target.convertRectTo(target.bounds(), nullptr);
    pinch_->box = box;
    const float wide = kFingerSpread * std::pow(kPinchPerNotch, std::fabs(now));
    const float across = std::min(point.x - box.minX(), box.maxX() - point.x) - 1;
    const float down = std::min(point.y - box.minY(), box.maxY() - point.y) - 1;
    const float half = std::sqrt(0.5f);
    const struct Line {
        Point axis;
        float room;
    } lines[] = {{{1, 0}, across}, {{0, 1}, down}, {{half, half}, std::min(across, down) / half}};
    const Line* line = &lines[0];
    for (const Line& l : lines) {
        if (l.room >= wide) {
            line = &l;
            break;
        }
        if (l.room > line->room) line = &l;
    }
    pinch_->axis = line->axis;
    Point middle = point;
    if (line->room < wide) {
        const Point reach{wide * line->axis.x + 1, wide * line->axis.y + 1};
        if (box.size.width > 2 * reach.x) middle.x = std::clamp(point.x, box.minX() + reach.x, box.maxX() - reach.x);
        if (box.size.height > 2 * reach.y) middle.y = std::clamp(point.y, box.minY() + reach.y, box.maxY() - reach.y);
    }
    pinch_->point = middle;
    pinch_->from = now > 0 ? kFingerSpread : wide;
    pinch_->to = now > 0 ? wide : kFingerSpread;
    pinchStep();
    return true;
}

void WindowInput::pinchStep() {
    auto p = pinch_;
    auto window = std::dynamic_pointer_cast<Window>(p->window.lock());
    if (!window) {
        pinch_.reset();
        return;
    }
    const int step = p->step++;
    const TouchPhase phase = step == 0 ? TouchPhase::Began : step <= kPinchSteps ? TouchPhase::Moved : TouchPhase::Ended;
    // The fingers rest for a step (the map takes their distance), then move the whole way at
    // once: the map zooms by the ratio of two distances exactly, a whole level a notch, where
    // steps in between would each add a rounding error.
    const float spread = step <= 1 ? p->from : p->to;
    const Point offset{p->axis.x * spread, p->axis.y * spread};
    touch(*window, kFirstFinger, phase, clampTo(p->box, {p->point.x - offset.x, p->point.y - offset.y}));
    touch(*window, kSecondFinger, phase, clampTo(p->box, {p->point.x + offset.x, p->point.y + offset.y}));
    if (phase != TouchPhase::Ended) {
        RunLoop::main().post([this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired() && pinch_) pinchStep();
        });
        return;
    }
    pinch_.reset();
    if (pendingNotches_ != 0) {
        const float notches = pendingNotches_;
        pendingNotches_ = 0;
        handle(*window, InputEvent::scroll(pendingPoint_, notches));
    }
}

bool WindowInput::scroll(Window& window, Point point, float notches) {
    for (View* v = window.hitTest(window.convertPointFrom(point, nullptr)); v; v = v->superview()) {
        // A web page scrolls itself.
        auto* page = dynamic_cast<WebView*>(v);
        if (page && page->scrollByWheel(page->convertPointFrom(point, nullptr), notches)) {
            note("scroll WebView");
            return true;
        }
        auto* scrollView = dynamic_cast<ScrollView*>(v);
        if (!scrollView || !scrollView->scrollEnabled()) continue;
        const Point low = scrollView->minimumOffset(), high = scrollView->maximumOffset();
        if (high.y <= low.y) continue;  // nothing to scroll here: an outer view may
        Point offset = scrollView->contentOffset();
        const float y = std::clamp(offset.y - notches * kScrollPerNotch, low.y, high.y);
        if (y == offset.y) return false;
        note("scroll " + scrollView->className() + " " + pointText({offset.x, y}));
        scrollView->setContentOffset({offset.x, y}, false);
        return true;
    }
    return false;
}

bool WindowInput::key(Window& window, InputKey key) {
    if (key == InputKey::Escape) return back(window);
    TextInput* input = textInputOf(window);
    if (!input) return false;
    // Keys act on committed text; while composing, the input method has them.
    if (!input->markedText().empty()) return false;
    switch (key) {
        case InputKey::Backspace: note("delete backward"); return input->deleteBackward();
        case InputKey::Delete: note("delete forward"); return deleteForward(*input);
        case InputKey::Left: note("caret left"); moveCaret(*input, CaretMove::Left); return true;
        case InputKey::Right: note("caret right"); moveCaret(*input, CaretMove::Right); return true;
        // One line: up and down go to its ends.
        case InputKey::Up:
        case InputKey::Home: note("caret home"); moveCaret(*input, CaretMove::Home); return true;
        case InputKey::Down:
        case InputKey::End: note("caret end"); moveCaret(*input, CaretMove::End); return true;
        case InputKey::Return: note("return"); input->returnKey(); return true;
        case InputKey::Escape: break;
    }
    return false;
}

View* WindowInput::backControl(Window& window) {
    // An alert or sheet in front takes the screen: its back button is out of reach.
    const Application& app = Application::shared();
    if (!app.visibleAlerts().empty() || !app.visibleSheets().empty()) return nullptr;
    std::vector<NavigationBar*> bars;
    collectBars(window, bars);
    // Later in the tree is in front.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        NavigationBar* bar = *it;
        if (Button* b = bar->backButton(); b && b->superview() == bar && showing(b)) return b;
        auto item = bar->item();
        if (!item) continue;
        for (auto& left : item->leftBarButtonItems()) {
            if (left->kind() == BarButtonKind::FixedSpace || left->kind() == BarButtonKind::FlexibleSpace) continue;
            auto view = left->barView();
            auto* control = dynamic_cast<Control*>(view.get());
            if (control && control->enabled() && control->window() == &window && showing(control))
                return control;
            break;
        }
        // The frontmost bar has no back button: a bar behind it is out of reach.
        return nullptr;
    }
    return nullptr;
}

// Asks an overlay, then what it holds (front to back), to close by Escape.
bool WindowInput::dismissFront(View& view) {
    if (!showing(&view)) return false;
    auto keep = view.shared_from_this();
    if (view.dismissByEscape()) {
        note("escape " + view.className());
        return true;
    }
    auto subs = view.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (dismissFront(**it)) return true;
    return false;
}

// Overlays lie over the screens, in the window or in the navigation's view, later ones in front.
bool WindowInput::dismissOverlay(Window& window) {
    auto subs = window.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (dismissFront(**it)) return true;
    return false;
}

bool WindowInput::screensMoving(Window& window) {
    // Presented screens hang off the root, each over the one before.
    for (auto c = window.rootViewController(); c; c = c->presentedViewController()) {
        if (c->isOnScreen() && !c->isVisible()) return true;
        if (auto* stack = dynamic_cast<NavigationController*>(c.get()); stack && stack->isTransitioning()) return true;
    }
    return false;
}

// A back button ignores presses while the screens slide, so an Escape pressed as a screen comes
// in would be lost: it waits for them to rest, and so do the Escapes after it, in their order.
bool WindowInput::back(Window& window) {
    if (heldBacks_ > 0 || screensMoving(window)) {
        holdBack(window);
        return true;
    }
    return escape(window);
}

void WindowInput::holdBack(Window& window) {
    note("back held");
    if (heldBacks_++ > 0) return;  // the first one's wait is under way
    heldSince_ = now_();
    RunLoop::main().after(kHeldBackPoll, [this, alive = std::weak_ptr<int>(alive_), w = window.weak_from_this(),
                                          hold = holds_] {
        if (!alive.expired() && hold == holds_) releaseHeldBack(w);
    });
}

// A tap after an Escape acts on what it sees: the person has moved on, and a back press coming
// later would undo what the tap opened.
void WindowInput::dropHeldBacks() {
    if (heldBacks_ == 0) return;
    note("held back dropped");
    heldBacks_ = 0;
    ++holds_;
}

void WindowInput::releaseHeldBack(const std::weak_ptr<View>& weak) {
    auto window = std::dynamic_pointer_cast<Window>(weak.lock());
    if (!window) {
        heldBacks_ = 0;
        ++holds_;
        return;
    }
    if (!screensMoving(*window) || now_() - heldSince_ >= kHeldBackLimit) {
        --heldBacks_;
        escape(*window);
        heldSince_ = now_();
    }
    if (heldBacks_ == 0) return;
    RunLoop::main().after(kHeldBackPoll, [this, alive = std::weak_ptr<int>(alive_), weak, hold = holds_] {
        if (!alive.expired() && hold == holds_) releaseHeldBack(weak);
    });
}

bool WindowInput::escape(Window& window) {
    if (dismissOverlay(window)) return true;
    auto* control = dynamic_cast<Control*>(backControl(window));
    if (!control) return false;
    note("back");
    auto keep = control->shared_from_this();
    control->sendActions(ControlEventTouchUpInside);
    return true;
}

}  // namespace kit
