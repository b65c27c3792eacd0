/*
 * Runs a screen's lifecycle: the view is built lazily on first access, and appearance happens in
 * two steps, with beginAppearance firing the will-callbacks and endAppearance the did-callbacks,
 * each passed on to appearanceChildren. Modal presentation links a host and a presented
 * controller. The host owns the presented controller through presented_, while presenting_,
 * parent_ and the view's back-pointer are raw pointers that the destructor and setView clear.
 * Presenting and dismissing put the host and the modal screen through opposite appearance phases.
 * They finish at once, or after the transition duration, with both kept alive by the finish
 * closure.
 */
#include "kit/ui/base/view_controller.h"

#include "kit/ui/base/application.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/window.h"

namespace kit {

void releaseAfterCurrentEvent(std::shared_ptr<void> object) {
    if (!object) return;
    // The moved-in reference lives only in the zero-delay callback, so the object outlasts any of
    // its own methods still on the stack in the current event.
    RunLoop::main().after(0, [object = std::move(object)]() mutable { object.reset(); });
}

ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController() {
    // The view and a presented controller are shared and may outlive this one, so their links back
    // here are cleared, but only where they still point to this controller.
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
    if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
}

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        // A loadView override that sets no view still gets a plain view of the application frame's
        // size, so viewDidLoad always runs with a view in place.
        if (!view_) setView(std::make_shared<View>(Rect(Point{}, Application::shared().applicationFrame().size)));
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view is detached only if it still names this controller, so a view handed to another
    // controller keeps that link.
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->viewController_ = this;
}

void ViewController::loadView() {
    setView(std::make_shared<View>(Rect(Point{}, Application::shared().applicationFrame().size)));
}

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem_->setTitle(title);
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, not at this controller, and returns the nearest navigation
    // controller above it.
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

ViewController* ViewController::root() {
    ViewController* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

const ViewController* ViewController::root() const {
    const ViewController* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

// The tab bar flag lives only on the root of the parent chain; every screen under it reads and
// writes that one flag.
bool ViewController::tabBarHidden() const { return root()->tabBarHidden_; }

bool ViewController::setTabBarHidden(bool hidden) {
    ViewController* container = root();
    // Returns false when nothing changes; for example, hiding twice returns true and then false.
    if (container->tabBarHidden_ == hidden) return false;
    container->tabBarHidden_ = hidden;
    return true;
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    // A screen already Appearing or Appeared returns before any callback, so viewWillAppear fires
    // once per appearance.
    if (appearing && (phase_ == Phase::Appearing || phase_ == Phase::Appeared)) return;
    if (!appearing && (phase_ == Phase::Disappearing || phase_ == Phase::Disappeared)) return;
    // Holds this controller while callbacks may drop its last outside owner. This needs the
    // controller to be owned by a shared_ptr, since shared_from_this throws otherwise.
    auto keep = shared_from_this();
    // Loads the view before viewWillAppear so that the callback can use it.
    if (appearing) view();
    phase_ = appearing ? Phase::Appearing : Phase::Disappearing;
    // endAppearance takes no flag, so the value is kept here for the did-callback.
    pendingAnimated_ = animated;
    if (appearing) viewWillAppear(animated);
    else viewWillDisappear(animated);
    for (ViewController* child : appearanceChildren()) child->beginAppearance(appearing, animated);
}

void ViewController::endAppearance() {
    auto keep = shared_from_this();
    if (phase_ == Phase::Appearing) {
        phase_ = Phase::Appeared;
        viewDidAppear(pendingAnimated_);
    } else if (phase_ == Phase::Disappearing) {
        phase_ = Phase::Disappeared;
        viewDidDisappear(pendingAnimated_);
    } else {
        // With no begin pending, nothing happens and the children are not visited.
        return;
    }
    for (ViewController* child : appearanceChildren()) child->endAppearance();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    // Rejects null, a controller that is already presented somewhere, and self-presentation.
    if (!controller || controller->presenting_ || controller.get() == this) return;
    // Presents from the top of the modal chain. From the root it follows presented_ to the first
    // screen that shows nothing, so a second modal stacks on the first.
    ViewController* host = root();
    while (host->presented_) host = host->presented_.get();
    auto hostKeep = host->shared_from_this();
    host->presented_ = controller;
    controller->presenting_ = host;
    // Appearance callbacks run only when the host is on screen; a hidden host just gets linked.
    bool active = host->phase_ == Phase::Appeared || host->phase_ == Phase::Appearing;
    // The modal view is added only when the host has a loaded view in a window, and it is sized to
    // the window's bounds.
    if (host->isViewLoaded())
        if (Window* w = host->view_->window()) {
            auto v = controller->view();
            v->setFrame(w->bounds());
            w->addSubview(v);
        }
    if (active) {
        host->beginAppearance(false, animated);
        controller->beginAppearance(true, animated);
    }
    // Captures both host and controller so that neither is destroyed before the did-callbacks run.
    auto finish = [hostKeep, controller, active, completion = std::move(completion)] {
        if (active) {
            hostKeep->endAppearance();
            controller->endAppearance();
        }
        if (completion) completion();
    };
    // Without animation, or with animations turned off, finish runs before this method returns.
    if (animated && Application::shared().animationsEnabled) RunLoop::main().after(NavigationController::kTransitionDuration, finish);
    else finish();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    std::shared_ptr<ViewController> target;
    ViewController* host = nullptr;
    // Called on the host, this dismisses what the host presented; called on the modal screen, it
    // dismisses itself from its presenter.
    if (presented_) {
        target = presented_;
        host = this;
    } else if (presenting_) {
        target = shared_from_this();
        host = presenting_;
    } else {
        return;
    }
    auto hostKeep = host->shared_from_this();
    // Activity is judged by the modal screen, which is what is leaving.
    bool active = target->phase_ == Phase::Appeared || target->phase_ == Phase::Appearing;
    if (active) {
        target->beginAppearance(false, animated);
        host->beginAppearance(true, animated);
    }
    // The links are cut at once, before the possibly delayed finish, so a presentation started
    // during the transition lands on this host.
    host->presented_.reset();
    target->presenting_ = nullptr;
    auto finish = [hostKeep, target, active, completion = std::move(completion)] {
        if (target->isViewLoaded()) target->view_->removeFromSuperview();
        if (active) {
            target->endAppearance();
            hostKeep->endAppearance();
        }
        if (completion) completion();
        // The closure may hold the last reference to the target while it is still running, so the
        // release is put off until the current event returns.
        releaseAfterCurrentEvent(target);
    };
    if (animated && Application::shared().animationsEnabled) RunLoop::main().after(NavigationController::kTransitionDuration, finish);
    else finish();
}

}  // namespace kit
