/*
 * Holds a root view controller and routes touches. setRootViewController puts the root's view at
 * index 0 and runs a full, unanimated appear cycle. sendTouch tracks each touch id from Began to
 * Ended or Cancelled, hit-testing once at Began and fixing the target view plus the enabled
 * gesture recognisers of it and its ancestors. deliver feeds the recognisers first and the view
 * last, and cancels the view's touch once any recogniser claims it.
 */
#include "kit/ui/base/window.h"

#include <algorithm>

#include "kit/ui/base/application.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/base/view_controller.h"

namespace kit {

Window::Window(const Rect& frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (root_ == controller) return;
    if (root_) {
        auto old = root_;
        // The old view is removed only if it was loaded, so an unloaded root is not loaded just to
        // be removed.
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        root_.reset();
    }
    root_ = controller;
    if (!root_) return;
    auto v = root_->view();
    v->setFrame(bounds());
    // The view fills the window and resizes with it.
    v->autoresizingMask = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
    // The will-callback runs before the view enters the window, and the did-callback after.
    root_->beginAppearance(true, false);
    insertSubview(v, 0);
    root_->endAppearance();
}

void Window::makeKeyAndVisible() {
    hidden = false;
    // Requires the window to be owned by a shared_ptr.
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setFirstResponder(View* view) {
    if (!view) firstResponder_.reset();
    else firstResponder_ = view->weak_from_this();
}

void Window::sendTouch(int id, TouchPhase phase, Point location, double timestamp) {
    // Keeps the window alive while callbacks run.
    auto self = shared_from_this();
    if (phase == TouchPhase::Began) {
        // A Began for an id that is still tracked replaces the old record without cancelling it.
        active_.erase(id);
        Tracked tr;
        tr.touch.id = id;
        tr.touch.phase = phase;
        tr.touch.windowLocation = tr.touch.previousWindowLocation = tr.touch.startWindowLocation = location;
        tr.touch.timestamp = tr.touch.startTimestamp = timestamp;
        View* hit = hitTest(convertPointFrom(location, nullptr));
        // A touch that hits no view is not tracked, so its later phases are ignored.
        if (!hit) return;
        tr.touch.view = hit;
        tr.target = hit->weak_from_this();
        // Recognisers of the hit view first, then of its ancestors.
        for (View* v = hit; v; v = v->superview())
            for (auto& r : v->gestureRecognizers())
                if (r->enabled) tr.recognizers.push_back(r);
        // deliver works on the stored record, so its viewCancelled flag persists across phases.
        auto& slot = active_[id] = std::move(tr);
        deliver(slot, phase);
        return;
    }
    auto it = active_.find(id);
    if (it == active_.end()) return;
    Tracked& tr = it->second;
    tr.touch.previousWindowLocation = tr.touch.windowLocation;
    tr.touch.windowLocation = location;
    tr.touch.timestamp = timestamp;
    tr.touch.phase = phase;
    // Delivered from a copy, because for Ended or Cancelled the entry is erased first, and
    // callbacks may change active_.
    Tracked copy = tr;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) active_.erase(id);
    deliver(copy, phase);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Once the touch is over, each recogniser that still exists is reset.
        for (auto& w : copy.recognizers)
            if (auto r = w.lock()) r->reset();
    } else {
        auto again = active_.find(id);
        // Writes the copy's flag back if the touch is still tracked, so the view is not cancelled
        // twice.
        if (again != active_.end()) again->second.viewCancelled = copy.viewCancelled;
    }
}

void Window::deliver(Tracked& tr, TouchPhase phase) {
    TouchSet touches{tr.touch};
    // A recogniser that began meanwhile (a long press on its timer) owns the touch already.
    bool grabbed = false;
    for (auto& w : tr.recognizers)
        if (auto r = w.lock(); r && r->view() && r->isActive()) grabbed = true;
    // The view is told once that its touch was cancelled.
    if (grabbed && !tr.viewCancelled) {
        if (auto target = tr.target.lock()) {
            tr.viewCancelled = true;
            Touch t = tr.touch;
            t.phase = TouchPhase::Cancelled;
            target->touchesCancelled(TouchSet{t});
        }
    }
    for (auto& w : tr.recognizers) {
        auto r = w.lock();
        if (!r || !r->view() || r->isFinished()) continue;
        // Recognisers come in order from the hit view outwards, so an inner one that claims the
        // touch makes the outer ones still Possible fail.
        if (grabbed && !r->isActive()) {
            // Another recogniser owns this touch now.
            if (r->state() == GestureState::Possible) r->setState(GestureState::Failed);
            continue;
        }
        switch (phase) {
            case TouchPhase::Began: r->touchesBegan(touches); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: r->touchesMoved(touches); break;
            case TouchPhase::Ended: r->touchesEnded(touches); break;
            case TouchPhase::Cancelled: r->touchesCancelled(touches); break;
        }
        auto s = r->state();
        // A recogniser that began, changed or ended claims the touch only if it cancels touches in
        // the view.
        if ((s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended) &&
            r->cancelsTouchesInView)
            grabbed = true;
    }
    auto target = tr.target.lock();
    // Once cancelled, the view gets nothing further, not even Ended.
    if (!target || tr.viewCancelled) return;
    if (grabbed) {
        // Claimed during this phase, so the view gets a cancel instead of this phase.
        tr.viewCancelled = true;
        Touch t = tr.touch;
        t.phase = TouchPhase::Cancelled;
        target->touchesCancelled(TouchSet{t});
        return;
    }
    switch (phase) {
        case TouchPhase::Began: target->touchesBegan(touches); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: target->touchesMoved(touches); break;
        case TouchPhase::Ended: target->touchesEnded(touches); break;
        case TouchPhase::Cancelled: target->touchesCancelled(touches); break;
    }
}

}  // namespace kit
