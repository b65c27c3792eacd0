#include "kit/ui/base/gesture_recognizer.h"

#include <cmath>

#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view.h"

namespace kit {

namespace {

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point centroid(const TouchSet& touches) {
    Point c;
    if (touches.empty()) return c;
    for (auto& t : touches) c.x += t.windowLocation.x, c.y += t.windowLocation.y;
    return {c.x / touches.size(), c.y / touches.size()};
}

}  // namespace

Point GestureRecognizer::locationIn(const View* v) const {
    return v ? v->convertPointFrom(lastWindowLocation_, nullptr) : lastWindowLocation_;
}

void GestureRecognizer::remember(const TouchSet& touches) {
    if (!touches.empty()) lastWindowLocation_ = centroid(touches);
}

void GestureRecognizer::setState(GestureState s) {
    state_ = s;
    if (s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended ||
        s == GestureState::Cancelled) {
        auto keep = shared_from_this();  // an action may remove the recogniser from its view
        auto actions = actions_;
        for (auto& a : actions) a(*this);
    }
}

void GestureRecognizer::touchesBegan(const TouchSet& t) { remember(t); }
void GestureRecognizer::touchesMoved(const TouchSet& t) { remember(t); }
void GestureRecognizer::touchesEnded(const TouchSet& t) { remember(t); }
void GestureRecognizer::touchesCancelled(const TouchSet& t) {
    remember(t);
    if (isActive()) setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible) state_ = GestureState::Failed;
}
void GestureRecognizer::reset() { state_ = GestureState::Possible; }

void TapGestureRecognizer::touchesBegan(const TouchSet& t) {
    remember(t);
    if (taps_ == 0) start_ = lastWindowLocation_;
}

void TapGestureRecognizer::touchesMoved(const TouchSet& t) {
    remember(t);
    if (state() == GestureState::Possible && distance(start_, lastWindowLocation_) > allowableMovement)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& t) {
    remember(t);
    if (state() != GestureState::Possible) return;
    if (distance(start_, lastWindowLocation_) > allowableMovement) return setState(GestureState::Failed);
    if (++taps_ >= numberOfTapsRequired) setState(GestureState::Ended);
}

void TapGestureRecognizer::reset() {
    // Taps of a multi-tap gesture accumulate across touches until recognised or failed.
    if (state() != GestureState::Possible) taps_ = 0;
    GestureRecognizer::reset();
}

void SwipeGestureRecognizer::touchesBegan(const TouchSet& t) {
    remember(t);
    start_ = lastWindowLocation_;
    startTime_ = t.empty() ? 0 : t.front().timestamp;
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet& t) {
    remember(t);
    if (!t.empty()) check(t.front());
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& t) {
    remember(t);
    if (!t.empty()) check(t.front());
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void SwipeGestureRecognizer::check(const Touch& t) {
    if (state() != GestureState::Possible) return;
    if (t.timestamp - startTime_ > maximumDuration) return setState(GestureState::Failed);
    float dx = lastWindowLocation_.x - start_.x, dy = lastWindowLocation_.y - start_.y;
    unsigned dir = 0;
    float along = 0, across = 0;
    if (std::fabs(dx) >= std::fabs(dy)) {
        dir = static_cast<unsigned>(dx > 0 ? SwipeDirection::Right : SwipeDirection::Left);
        along = std::fabs(dx), across = std::fabs(dy);
    } else {
        dir = static_cast<unsigned>(dy > 0 ? SwipeDirection::Down : SwipeDirection::Up);
        along = std::fabs(dy), across = std::fabs(dx);
    }
    if (along < minimumDistance) return;
    if ((direction & dir) && across <= along / 2) setState(GestureState::Ended);
    else setState(GestureState::Failed);
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timerAlive_) *timerAlive_ = false;
    timerAlive_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& t) {
    remember(t);
    start_ = lastWindowLocation_;
    startTime_ = t.empty() ? 0 : t.front().timestamp;
    cancelTimer();
    timerAlive_ = std::make_shared<bool>(true);
    std::weak_ptr<GestureRecognizer> self = weak_from_this();
    auto alive = timerAlive_;
    RunLoop::main().after(minimumPressDuration, [self, alive] {
        auto me = self.lock();
        if (!me || !*alive) return;
        if (me->state() == GestureState::Possible) me->setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& t) {
    remember(t);
    if (state() == GestureState::Possible && distance(start_, lastWindowLocation_) > allowableMovement) {
        cancelTimer();
        setState(GestureState::Failed);
    } else if (isActive()) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet& t) {
    remember(t);
    cancelTimer();
    if (isActive()) setState(GestureState::Ended);
    else if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& t) {
    cancelTimer();
    GestureRecognizer::touchesCancelled(t);
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    GestureRecognizer::reset();
}

Point PanGestureRecognizer::translationIn(const View* v) const {
    Point a = v ? v->convertPointFrom(start_, nullptr) : start_;
    Point b = locationIn(v);
    return {b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::touchesBegan(const TouchSet& t) {
    remember(t);
    start_ = lastWindowLocation_;
    velocity_ = {};
    lastTime_ = t.empty() ? 0 : t.front().timestamp;
}

void PanGestureRecognizer::touchesMoved(const TouchSet& t) {
    Point before = lastWindowLocation_;
    remember(t);
    double now = t.empty() ? lastTime_ : t.front().timestamp;
    double dt = now - lastTime_;
    if (dt > 0) velocity_ = {float((lastWindowLocation_.x - before.x) / dt), float((lastWindowLocation_.y - before.y) / dt)};
    lastTime_ = now;
    if (state() == GestureState::Possible) {
        if (distance(start_, lastWindowLocation_) > threshold) {
            Point t{lastWindowLocation_.x - start_.x, lastWindowLocation_.y - start_.y};
            setState(!shouldBegin || shouldBegin(t) ? GestureState::Began : GestureState::Failed);
        }
    } else if (isActive()) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& t) {
    remember(t);
    if (isActive()) setState(GestureState::Ended);
    else if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& t) { GestureRecognizer::touchesCancelled(t); }

}  // namespace kit
