// A screen: lazily loaded view, appearance callbacks in the platform's order, modal presentation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/navigation_item.h"
#include "kit/ui/base/view.h"

namespace kit {

class NavigationController;

enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, made on first use: loadView, then viewDidLoad.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    virtual void loadView();  // default: a plain view of the application frame's size
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}

    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);
    NavigationItem& navigationItem() { return *navigationItem_; }
    std::shared_ptr<NavigationItem> navigationItemPtr() const { return navigationItem_; }
    bool hidesBottomBarWhenPushed = false;

    // The navigation controller whose stack holds this screen (or this one itself).
    NavigationController* navigationController() const;
    ViewController* parentViewController() const { return parent_; }

    // Modal presentation over the whole window. Animated presentations take 0.35 s on the clock.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }

    // Whether the screen may turn to the orientation. Nothing turns here; screens held upright
    // answer so, and the answer is what is kept of it.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation) const { return true; }

    // The tab bar of the outermost container holding this screen. None is drawn here, so its
    // state is a flag on that container. Setting it says whether the state changed.
    bool tabBarHidden() const;
    bool setTabBarHidden(bool hidden);

    // Name for stacks and dumps; screens override it with their class name.
    virtual std::string className() const { return "ViewController"; }

    // Appearance, driven by containers: will-callbacks, then (possibly later) did-callbacks.
    // Repeated calls in the same direction are ignored, so a screen never sees two in a row.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    bool isVisible() const { return phase_ == Phase::Appeared; }
    bool isOnScreen() const { return phase_ == Phase::Appearing || phase_ == Phase::Appeared; }

protected:
    // Children that appear and disappear with this controller (the top of a navigation stack).
    virtual std::vector<ViewController*> appearanceChildren() const { return {}; }
    void setParent(ViewController* parent) { parent_ = parent; }
    friend class NavigationController;

private:
    enum class Phase { Disappeared, Appearing, Appeared, Disappearing };
    ViewController* root();
    const ViewController* root() const;

    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    ViewController* parent_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    Phase phase_ = Phase::Disappeared;
    bool pendingAnimated_ = false;
    bool tabBarHidden_ = false;
};

// Keeps an object alive until the current event has returned (the run loop's next turn).
void releaseAfterCurrentEvent(std::shared_ptr<void> object);

}  // namespace kit
