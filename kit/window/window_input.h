// The mouse as a finger and the keyboard as the phone's keyboard: turns desktop input into
// touches on the window, edits of its first responder and the back button's action.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/ui/base/touch.h"
#include "kit/window/input_event.h"

namespace kit {

class View;
class Window;

class WindowInput {
public:
    // The mouse's finger and the two synthetic fingers of a wheel pinch or a Ctrl+drag rotation.
    static constexpr int kMouseTouch = 1;
    static constexpr int kFirstFinger = 11;
    static constexpr int kSecondFinger = 12;
    // Half the distance between the two synthetic fingers at their closest: a pinch out starts
    // there, a pinch in ends there (the map takes no pinch from fingers much closer).
    static constexpr float kFingerSpread = 60;
    // One wheel notch: the fingers' distance doubles (or halves), one zoom level of the map,
    // which settles on whole levels when the fingers lift. A pinch takes one notch at most; the
    // rest makes the next.
    static constexpr float kPinchPerNotch = 2;
    // One wheel notch over a scroll view.
    static constexpr float kScrollPerNotch = 40;
    // Ctrl+drag: radians of rotation per point moved sideways.
    static constexpr float kRotationPerPoint = 0.01f;

    // Touch time stamps come from `now` (the main run loop's clock unless told).
    explicit WindowInput(std::function<double()> now = {});

    // Applies one event to the window; true when it reached something (a touch, an edit, a
    // scroll, the back button).
    bool handle(Window& window, const InputEvent& event);

    // Whether a button press is being tracked (as a touch or a rotation).
    bool isPressed() const { return pressed_ != Press::None; }
    // Whether a wheel pinch is under way: its steps run on the main loop one turn apart, as a
    // person's fingers move between frames (the map takes one step per turn).
    bool isPinching() const { return pinch_ != nullptr; }

    // What the events did, one line each ("touch 1 began 10,20", "insert 美", "back"), when
    // `keepLog` is set: the input table test reads it.
    bool keepLog = false;
    std::vector<std::string> log;

    // The view a wheel would pinch at a point (one that takes several touches), if any.
    static View* pinchTarget(Window& window, Point point);
    // Escape closes the front-most overlay over the screen (a mask, a picker, an alert by its
    // cancel button) when one is shown, else presses this.
    // The control that acts as the back button of the frontmost screen, if it shows one.
    static View* backControl(Window& window);
    // Whether a screen of the window is still coming in or going (a stack's push or pop, a
    // screen presented or dismissed): its back button takes no press then.
    static bool screensMoving(Window& window);
    // How often a held Escape looks whether the screens rest, and how long it waits at most
    // (a screen left half shown must not swallow Escape for good).
    static constexpr double kHeldBackPoll = 0.05;
    static constexpr double kHeldBackLimit = 2.0;
    // Escapes pressed while the screens move, not yet acted on; a press of the button drops them.
    int heldBacks() const { return heldBacks_; }

private:
    enum class Press { None, Touch, Rotate };
    struct Pinch;
    void pinchStep();
    void touch(Window& window, int id, TouchPhase phase, Point point);
    bool pinch(Window& window, View& target, Point point, float notches);
    bool scroll(Window& window, Point point, float notches);
    bool key(Window& window, InputKey key);
    bool back(Window& window);
    bool escape(Window& window);
    void holdBack(Window& window);
    void releaseHeldBack(const std::weak_ptr<View>& window);
    void dropHeldBacks();
    bool dismissOverlay(Window& window);
    bool dismissFront(View& view);
    void rotateTo(Window& window, Point point, TouchPhase phase);
    void note(std::string line);
    double stamp();

    std::function<double()> now_;
    double lastStamp_ = 0;
    Press pressed_ = Press::None;
    Point lastPoint_;
    Point pivot_;
    Rect rotateBox_;
    std::shared_ptr<Pinch> pinch_;
    float pendingNotches_ = 0;
    Point pendingPoint_;
    int heldBacks_ = 0;
    int holds_ = 0;  // which hold a scheduled look belongs to: a dropped hold's looks end
    double heldSince_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kit
