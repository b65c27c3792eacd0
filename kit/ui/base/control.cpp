/*
 * Implements control state, an ordered action list and touch tracking. touchesBegan starts
 * tracking when the control is enabled and beginTracking agrees. Moves update the inside flag and
 * the highlight, and end or cancel stop tracking. Each stage sends its events through sendActions,
 * which runs every live entry whose mask overlaps them.
 */
#include "kit/ui/base/control.h"

#include <algorithm>

namespace kit {

Control::Control(const Rect& frame) : View(frame) {}

void Control::setEnabled(bool v) {
    // Setters return early on no change, so stateChanged runs only on real transitions.
    if (enabled_ == v) return;
    enabled_ = v;
    stateChanged();
}

void Control::setSelected(bool v) {
    if (selected_ == v) return;
    selected_ = v;
    stateChanged();
}

void Control::setHighlighted(bool v) {
    if (highlighted_ == v) return;
    highlighted_ = v;
    stateChanged();
}

unsigned Control::state() const {
    // Normal is 0, so a disabled, selected control gives 2 | 4 = 6.
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

int Control::add(unsigned events, Handler handler, const void* target, std::weak_ptr<void> weak, bool hasTarget) {
    int id = nextId_++;
    entries_.push_back(Entry{id, events, std::move(handler), target, std::move(weak), hasTarget});
    return id;
}

int Control::addAction(unsigned events, Handler handler) { return add(events, std::move(handler), nullptr, {}, false); }

void Control::removeAction(int id) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id; }),
                   entries_.end());
}

void Control::removeActions(unsigned events) {
    // Clears only the given bits and drops entries left with none: removing TouchDown from a
    // TouchDown|TouchUpInside entry keeps it for TouchUpInside.
    for (auto& e : entries_) e.events &= ~events;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e.events == 0; }),
                   entries_.end());
}

void Control::removeTarget(const void* target) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.target == target; }),
                   entries_.end());
}

bool Control::hasActions(unsigned events) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) {
        // Entries without a target always count; targeted ones count only while the target lives.
        return (e.events & events) && (!e.hasTarget || !e.weakTarget.expired());
    });
}

void Control::sendActions(unsigned events) {
    // A handler may remove actions or release the control: work on a copy and keep the control.
    std::shared_ptr<View> keep = weak_from_this().lock();
    auto copy = entries_;
    for (auto& e : copy) {
        if (!(e.events & events)) continue;
        if (e.hasTarget && e.weakTarget.expired()) continue;
        e.handler(*this);
    }
}

void Control::touchesBegan(const TouchSet& touches) {
    if (!enabled_ || touches.empty()) return;
    // Only the first touch is tracked.
    const Touch& t = touches.front();
    if (!beginTracking(t)) return;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // Both bits go out in one pass, so an entry listening to both runs once.
    sendActions(t.tapCount > 1 ? (ControlEventTouchDown | ControlEventTouchDownRepeat) : ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches) {
    if (!tracking_ || touches.empty()) return;
    const Touch& t = touches.front();
    bool inside = pointInside(t.locationIn(this));
    bool was = touchInside_;
    touchInside_ = inside;
    // The highlight follows the touch before the hook is asked; when continueTracking refuses,
    // tracking stops with no drag events.
    setHighlighted(inside);
    if (!continueTracking(t)) {
        tracking_ = false;
        return;
    }
    if (inside != was) sendActions(inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit);
    sendActions(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches) {
    if (!tracking_ || touches.empty()) return;
    const Touch& t = touches.front();
    bool inside = pointInside(t.locationIn(this));
    touchInside_ = inside;
    tracking_ = false;
    // Tracking ends and the highlight clears before endTracking and the final event, so handlers
    // see an idle control.
    setHighlighted(false);
    endTracking(t);
    sendActions(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    cancelTracking();
    sendActions(ControlEventTouchCancel);
}

}  // namespace kit
