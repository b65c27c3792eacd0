// The push/pop stack of screens with its bar; animated transitions take their time on the clock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/containers/navigation_bar.h"
#include "kit/ui/base/view_controller.h"

namespace kit {

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(ViewController&, bool /*animated*/) {}
    virtual void didShowViewController(ViewController&, bool /*animated*/) {}
};

// Order of one transition from screen A to screen B (push, pop, pop to, set):
//   A willDisappear, B willAppear, delegate willShow(B),
//   [0.35 s on the clock when animated]
//   A didDisappear, B didAppear, delegate didShow(B).
// The stack changes at once; a removed screen is released after the current event returns, or
// after its transition. A new transition first completes one that is still running.
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;
    std::string className() const override { return "NavigationController"; }

    void loadView() override;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    // Screens above the target, bottom first; empty (and nothing happens) when it is not on the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* target, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    std::shared_ptr<ViewController> visibleViewController() const;
    bool isTransitioning() const { return transition_ != nullptr; }
    // The topmost screen on the stack of that class (or a subclass).
    template <typename T>
    std::shared_ptr<T> viewControllerOfClass() const {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
            if (auto t = std::dynamic_pointer_cast<T>(*it)) return t;
        return nullptr;
    }

    NavigationBar* navigationBar() const { return bar_.get(); }
    bool navigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

    // The frame a screen's view takes: below the status bar and the bar when it shows; on system
    // version 7 and later a screen under a hidden bar reaches the top of the window.
    Rect contentFrame() const;

protected:
    std::vector<ViewController*> appearanceChildren() const override;

private:
    struct Transition;
    void transition(std::shared_ptr<ViewController> from, std::vector<std::shared_ptr<ViewController>> removed,
                    bool animated);
    void finishTransition();
    void showTopItem();
    void layoutContent();
    void adopt(const std::shared_ptr<ViewController>& c);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> container_;
    bool barHidden_ = false;
    std::unique_ptr<Transition> transition_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    int generation_ = 0;
};

}  // namespace kit
