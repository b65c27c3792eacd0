/*
 * Manages a stack of child view controllers under a navigation bar. Push, pop and
 * setViewControllers first finish any pending transition, then change stack_ and call transition.
 * transition adds the new top's view to the container, updates the bar, begins appearance on both
 * screens and tells the delegate. It then finishes at once, or after kTransitionDuration when
 * animated. finishTransition removes the old top's view, ends appearance, sends didShow and
 * detaches the controllers that left the stack. generation_ is bumped on every finish so that a
 * stale timer does nothing.
 */
#include "kit/ui/containers/navigation_controller.h"

#include <algorithm>

#include "kit/ui/base/application.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/window.h"

namespace kit {

// One pending change: the old and new tops, the controllers leaving the stack, and whether it
// animates and sends appearance calls.
struct NavigationController::Transition {
    std::shared_ptr<ViewController> from, to;
    std::vector<std::shared_ptr<ViewController>> removed;
    bool animated = false;
    bool active = false;
};

// A null root leaves the stack empty.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) {
        adopt(root);
        stack_.push_back(std::move(root));
    }
}

NavigationController::~NavigationController() {
    // Only children that still name this controller as parent are detached.
    for (auto& c : stack_)
        if (c->parentViewController() == this) c->setParent(nullptr);
}

void NavigationController::adopt(const std::shared_ptr<ViewController>& c) { c->setParent(this); }

void NavigationController::loadView() {
    Rect screen = Application::shared().screenBounds();
    auto v = std::make_shared<View>(screen);
    // The container fills the view; the bar is added after it, so it lies on top at the status
    // bar's height.
    container_ = std::make_shared<View>(Rect(Point{}, screen.size));
    container_->autoresizingMask = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
    v->addSubview(container_);
    bar_ = std::make_shared<NavigationBar>(Rect(0, Window::kStatusBarHeight, screen.size.width, NavigationBar::kHeight));
    bar_->hidden = barHidden_;
    v->addSubview(bar_);
    setView(v);
    // Only the top controller's view is loaded and placed; lower screens load when they become the
    // top.
    if (auto top = topViewController()) {
        auto tv = top->view();
        tv->setFrame(contentFrame());
        tv->autoresizingMask = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
        container_->addSubview(tv);
    }
    showTopItem();
}

Rect NavigationController::contentFrame() const {
    // The view is fetched only when it is already loaded, so this does not load it; without a
    // view, the screen bounds are used.
    Rect b = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds()
                            : Application::shared().screenBounds();
    bool modern = Application::shared().device().systemVersionNumber() >= 7;
    float status = Application::shared().statusBarHidden ? 0 : Window::kStatusBarHeight;
    // Example: bar shown with the status bar visible gives top 64, so a 320x480 view yields (0,
    // 64, 320, 416). A hidden bar gives 0 from version 7 on, and 20 before.
    float top = barHidden_ ? (modern ? 0 : status) : status + NavigationBar::kHeight;
    return Rect(0, top, b.size.width, b.size.height - top);
}

std::vector<ViewController*> NavigationController::appearanceChildren() const {
    // Only the top controller counts as an appearance child.
    if (stack_.empty()) return {};
    return {stack_.back().get()};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    // A controller presented over this one takes precedence over the top of the stack.
    if (auto p = presentedViewController()) return p;
    return topViewController();
}

void NavigationController::showTopItem() {
    if (!bar_) return;
    auto top = topViewController();
    if (!top) {
        bar_->showItem(nullptr, nullptr, {});
        return;
    }
    std::string backTitle;
    const std::string* back = nullptr;
    if (stack_.size() > 1) {
        auto& prev = stack_[stack_.size() - 2];
        // The previous screen's backButtonTitle is used, falling back to its title; a lone root
        // gets no back button.
        backTitle = !prev->navigationItem().backButtonTitle.empty() ? prev->navigationItem().backButtonTitle
                                                                     : prev->navigationItem().title();
        back = &backTitle;
    }
    // Weak, so the bar's back button does not keep this controller alive; a tap pops with
    // animation.
    std::weak_ptr<ViewController> weak = weak_from_this();
    bar_->showItem(top->navigationItemPtr(), back, [weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->popViewController(true);
    });
}

void NavigationController::layoutContent() {
    if (!container_) return;
    Rect f = contentFrame();
    // Only views currently in the container are reframed.
    for (auto& c : stack_)
        if (c->isViewLoaded() && c->view()->superview() == container_.get()) c->view()->setFrame(f);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (bar_) bar_->hidden = hidden;
    layoutContent();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    // A null controller, one already on the stack, or one owned by another parent is ignored
    // without a change.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    if (controller->parentViewController() && controller->parentViewController() != this) return;
    // Finishing any pending transition first means two transitions never overlap.
    finishTransition();
    auto from = topViewController();
    adopt(controller);
    stack_.push_back(controller);
    transition(from, {}, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    finishTransition();
    // The root alone is never popped; null is returned.
    if (stack_.size() < 2) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    transition(from, {from}, animated);
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* target,
                                                                                      bool animated) {
    finishTransition();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == target; });
    // A target that is missing, or already the top, leaves the stack unchanged and returns an
    // empty list.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    transition(from, removed, animated);
    return removed;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    // With a single controller the root is already the top, so nothing is popped.
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    finishTransition();
    // Keep the first of any duplicates; drop empty entries.
    std::vector<std::shared_ptr<ViewController>> list;
    // Example: [A, B, A, null, C] becomes [A, B, C].
    for (auto& c : controllers)
        if (c && std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    // Controllers in the old stack but absent from the new list are detached when the transition
    // finishes.
    for (auto& c : stack_)
        if (std::find(list.begin(), list.end(), c) == list.end()) removed.push_back(c);
    stack_ = std::move(list);
    for (auto& c : stack_) adopt(c);
    transition(from, removed, animated);
}

void NavigationController::transition(std::shared_ptr<ViewController> from,
                                      std::vector<std::shared_ptr<ViewController>> removed, bool animated) {
    // Holds this controller alive while callbacks run, in case one of them drops the last outside
    // reference.
    auto keep = shared_from_this();
    auto to = topViewController();
    auto t = std::make_unique<Transition>();
    t->from = from;
    t->to = to;
    t->removed = std::move(removed);
    // Animation needs both the caller's request and the application-wide switch.
    t->animated = animated && Application::shared().animationsEnabled;
    // Only screens of a stack that is itself on screen get appearance calls.
    t->active = isOnScreen();
    // With the same top, nothing is swapped and no appearance calls are made; the transition
    // finishes at once, only to detach removed controllers.
    if (from == to) {
        showTopItem();
        transition_ = std::move(t);
        finishTransition();
        return;
    }
    if (isViewLoaded() && to) {
        auto tv = to->view();  // loads it: viewDidLoad sees the new stack
        tv->setFrame(contentFrame());
        tv->autoresizingMask = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
        // The new top's view is added above the old one; finishTransition removes the old one.
        container_->addSubview(tv);
    }
    showTopItem();
    transition_ = std::move(t);
    Transition& tr = *transition_;
    // Appearance begins on both screens before the delegate's willShow.
    if (tr.active) {
        if (from) from->beginAppearance(false, tr.animated);
        if (to) to->beginAppearance(true, tr.animated);
        if (auto d = delegate_.lock(); d && to) d->willShowViewController(*to, tr.animated);
    }
    if (transition_.get() != &tr) return;  // a callback already started and finished another
    if (tr.animated) {
        // The timer carries this generation; any earlier finish bumps generation_, so a stale
        // timer finds a mismatch and does nothing.
        int gen = ++generation_;
        std::weak_ptr<ViewController> weak = keep;
        RunLoop::main().after(kTransitionDuration, [weak, gen] {
            auto self = std::static_pointer_cast<NavigationController>(weak.lock());
            if (self && self->generation_ == gen) self->finishTransition();
        });
    } else {
        finishTransition();
    }
}

void NavigationController::finishTransition() {
    if (!transition_) return;
    auto keep = shared_from_this();
    std::unique_ptr<Transition> t = std::move(transition_);
    // Invalidates any timer still pending for this transition.
    ++generation_;
    // The old top's view is removed only if it is no longer the top and is still in this
    // container.
    if (t->from && t->from != topViewController() && t->from->isViewLoaded() && container_ &&
        t->from->view()->superview() == container_.get())
        t->from->view()->removeFromSuperview();
    // Matches the begin calls made in transition, which happen only when active and the top
    // changed.
    if (t->active && t->from != t->to) {
        if (t->from) t->from->endAppearance();
        if (t->to) t->to->endAppearance();
        if (auto d = delegate_.lock(); d && t->to) d->didShowViewController(*t->to, t->animated);
    }
    for (auto& c : t->removed) {
        // A controller that is back on the stack by now is kept.
        if (std::find(stack_.begin(), stack_.end(), c) != stack_.end()) continue;
        if (c->isViewLoaded() && container_ && c->view()->superview() == container_.get()) c->view()->removeFromSuperview();
        if (c->parentViewController() == this) c->setParent(nullptr);
        releaseAfterCurrentEvent(c);
    }
}

}  // namespace kit
