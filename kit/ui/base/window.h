// The one window: root view controller, key window, touch dispatch, first responder, overlays.
#pragma once

#include <map>
#include <memory>

#include "kit/ui/base/view.h"

namespace kit {

class ViewController;

class Window : public View {
public:
    static constexpr float kStatusBarHeight = 20;

    explicit Window(const Rect& frame = Rect());
    ~Window() override;
    std::string className() const override { return "Window"; }

    // The root controller's view fills the window.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The view that hosts full-screen overlays (masks, alerts): the window itself.
    View* overlayHost() { return this; }

    // Touch input, in window coordinates. A finger goes down, moves, lifts or is cancelled.
    void sendTouch(int id, TouchPhase phase, Point location, double timestamp);
    bool hasActiveTouches() const { return !active_.empty(); }

    // First responder: the text input that receives typing.
    View* firstResponder() const { return firstResponder_.lock().get(); }
    void setFirstResponder(View* view);

private:
    struct Tracked {
        Touch touch;
        std::weak_ptr<View> target;
        std::vector<std::weak_ptr<GestureRecognizer>> recognizers;
        bool viewCancelled = false;
    };
    void deliver(Tracked& tracked, TouchPhase phase);

    std::shared_ptr<ViewController> root_;
    std::map<int, Tracked> active_;
    std::weak_ptr<View> firstResponder_;
};

}  // namespace kit
