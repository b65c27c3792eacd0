// Controls: enabled/selected/highlighted states, touch tracking and target/action events.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {

// Bit flags, so masks combine: touch events sit in bits 0 to 8, ValueChanged in bit 12, and
// editing events in bits 16 to 19.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    // 0x0FFF covers bits 0 to 11: every touch bit, but not ValueChanged.
    ControlEventAllTouchEvents = 0x0FFF,
    ControlEventAllEditingEvents = 0x000F0000,
    // Every bit set, so removeActions with this mask empties the list.
    ControlEventAllEvents = 0xFFFFFFFF,
};

// Normal is 0 rather than a bit, so state() equals it only when no other flag is set.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Handler = std::function<void(Control&)>;

    explicit Control(const Rect& frame = Rect());
    std::string className() const override { return "Control"; }

    bool enabled() const { return enabled_; }
    bool selected() const { return selected_; }
    bool highlighted() const { return highlighted_; }
    // Virtual so subclasses can react; the base setters call stateChanged only on a real change.
    virtual void setEnabled(bool v);
    virtual void setSelected(bool v);
    virtual void setHighlighted(bool v);
    unsigned state() const;

    // Actions run in the order added. A target is held weakly: once it is gone its actions are
    // skipped. The returned id removes one action.
    int addAction(unsigned events, Handler handler);
    // The handler holds the target weakly and calls the method only while it lives; its address is
    // kept so removeTarget can find the entry.
    template <typename T>
    int addTarget(const std::shared_ptr<T>& target, void (T::*method)(Control&), unsigned events);
    // Same, for methods that take no control argument.
    template <typename T>
    int addTarget(const std::shared_ptr<T>& target, void (T::*method)(), unsigned events);
    void removeAction(int id);
    void removeActions(unsigned events);  // every action for any of these events
    // Matches by address only, so it works after the target is gone.
    void removeTarget(const void* target);
    // True when any live action listens for any of the given events.
    bool hasActions(unsigned events) const;
    void sendActions(unsigned events);

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment contentVerticalAlignment = ContentVerticalAlignment::Center;

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

protected:
    // Hooks for subclasses that track touches themselves (slider, switch).
    virtual bool beginTracking(const Touch&) { return true; }
    // Returning false stops tracking and sends no drag events for that move.
    virtual bool continueTracking(const Touch&) { return true; }
    virtual void endTracking(const Touch&) {}
    virtual void cancelTracking() {}
    // Runs after any enabled, selected or highlighted change, including highlight changes made
    // while tracking touches.
    virtual void stateChanged() {}

private:
    struct Entry {
        int id;
        unsigned events;
        Handler handler;
        const void* target;
        // Only tells whether the target still lives; target is the address removeTarget compares.
        std::weak_ptr<void> weakTarget;
        bool hasTarget;
    };
    int add(unsigned events, Handler handler, const void* target, std::weak_ptr<void> weak, bool hasTarget);

    std::vector<Entry> entries_;
    // Ids start at 1 and grow by one per action added.
    int nextId_ = 1;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    bool tracking_ = false, touchInside_ = false;
};

template <typename T>
int Control::addTarget(const std::shared_ptr<T>& target, void (T::*method)(Control&), unsigned events) {
    std::weak_ptr<T> weak = target;
    return add(events, [weak, method](Control& c) {
        if (auto t = weak.lock()) ((*t).*method)(c);
    }, target.get(), target, true);
}

template <typename T>
int Control::addTarget(const std::shared_ptr<T>& target, void (T::*method)(), unsigned events) {
    std::weak_ptr<T> weak = target;
    return add(events, [weak, method](Control&) {
        if (auto t = weak.lock()) ((*t).*method)();
    }, target.get(), target, true);
}

}  // namespace kit
