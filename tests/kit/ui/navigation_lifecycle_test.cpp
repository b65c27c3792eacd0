/*
 * Tests the order of appearance callbacks and navigation delegate events when screens are pushed,
 * popped, replaced and presented. Each Screen and the Delegate append to one shared Log, so a test
 * compares the whole sequence as a single vector. Stack builds a navigation controller with root
 * A, installs it as the driver's root, and clears the log so that each test sees only its own
 * events. Some cases advance the driver's clock to finish animated transitions, or to end the
 * current event before screens are released.
 */
#include <gtest/gtest.h>

#include "kit/ui/containers/navigation_controller.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

using Log = std::vector<std::string>;

class Screen : public ViewController {
public:
    // When alive is given, each destroyed Screen decrements it, which lets a test see when the
    // navigation controller lets go of its screens.
    Screen(std::string name, Log& log, std::shared_ptr<int> alive = nullptr)
        : name_(std::move(name)), log_(log), alive_(std::move(alive)) {}
    ~Screen() override {
        if (alive_) --*alive_;
    }
    std::string className() const override { return name_; }
    void viewDidLoad() override {
        auto* nav = navigationController();
        // The stack size is taken when the view loads. A pushed screen logs 2 because it is
        // already on the stack. A modally presented screen has no navigation controller and logs
        // 0.
        log_.push_back(name_ + " load stack=" + std::to_string(nav ? nav->viewControllers().size() : 0));
    }
    void viewWillAppear(bool a) override { log_.push_back(name_ + " willAppear" + (a ? " animated" : "")); }
    void viewDidAppear(bool) override {
        log_.push_back(name_ + " didAppear");
        // The hook runs after the log entry, so the log shows didAppear before anything the hook
        // does.
        if (onDidAppear) onDidAppear();
    }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }
    std::function<void()> onDidAppear;

private:
    std::string name_;
    // The Log is held by reference, so it must outlive the screen.
    Log& log_;
    std::shared_ptr<int> alive_;
};

struct Delegate : NavigationControllerDelegate {
    Log& log;
    explicit Delegate(Log& l) : log(l) {}
    void willShowViewController(ViewController& c, bool) override { log.push_back("willShow " + c.className()); }
    void didShowViewController(ViewController& c, bool) override { log.push_back("didShow " + c.className()); }
};

// Member order matters: log is declared before delegate and a, which both bind to it, so it is
// built before them and destroyed after them.
struct Stack {
    UiDriver ui;
    Log log;
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>(log);
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<Screen> a = std::make_shared<Screen>("A", log);
    Stack() {
        nav = std::make_shared<NavigationController>(a);
        nav->setDelegate(delegate);
        ui.setRoot(nav);
        // Clearing drops A's own load and appear entries from setRoot.
        log.clear();
    }
    std::shared_ptr<Screen> make(const std::string& name) { return std::make_shared<Screen>(name, log); }
};

TEST(NavigationLifecycle, PushAndPopCallBothScreensInOrder) {
    struct Case {
        const char* name;
        bool animated;
        // beforeClock is the log right after the calls; afterClock is the log after the driver's
        // clock has been advanced.
        Log beforeClock, afterClock;
    } cases[] = {
        {"unanimated", false,
         {"B load stack=2", "A willDisappear", "B willAppear", "willShow B", "A didDisappear", "B didAppear", "didShow B",
          "B willDisappear", "A willAppear", "willShow A", "B didDisappear", "A didAppear", "didShow A"},
         {}},
        {"animated", true,
         {"B load stack=2", "A willDisappear", "B willAppear animated", "willShow B"},
         {"A didDisappear", "B didAppear", "didShow B"}},
    };
    for (auto& c : cases) {
        Stack s;
        auto b = s.make("B");
        s.nav->pushViewController(b, c.animated);
        // The unanimated case pops straight away, so beforeClock holds both transitions and
        // afterClock is empty.
        if (!c.animated) s.nav->popViewController(false);
        EXPECT_EQ(s.log, c.beforeClock) << c.name;
        s.log.clear();
        if (c.animated) {
            EXPECT_TRUE(s.nav->isTransitioning());
            // No events arrive by 0.34 seconds and the transition is over by 0.36, so the
            // animation ends in between.
            s.ui.advance(0.34);
            EXPECT_EQ(s.log, Log{}) << c.name;
            s.ui.advance(0.02);
            EXPECT_FALSE(s.nav->isTransitioning());
        }
        EXPECT_EQ(s.log, c.afterClock) << c.name;
    }
}

TEST(NavigationLifecycle, PopToRevealsTheTargetAndReleasesScreensAfterTheEvent) {
    Stack s;
    // Counts both B and C, which were built with this counter.
    auto alive = std::make_shared<int>(2);
    auto b = std::make_shared<Screen>("B", s.log, alive);
    auto c = std::make_shared<Screen>("C", s.log, alive);
    s.nav->pushViewController(b, false);
    s.nav->pushViewController(c, false);
    std::weak_ptr<Screen> weakC = c;
    // After these resets only the navigation controller and the popped vector hold B and C.
    b.reset();
    c.reset();
    s.log.clear();
    auto popped = s.nav->popToRootViewController(false);
    EXPECT_EQ(popped.size(), 2u);
    popped.clear();
    // Only the top screen, C, gets disappear callbacks; the skipped B gets none.
    EXPECT_EQ(s.log, (Log{"C willDisappear", "A willAppear", "willShow A", "C didDisappear", "A didAppear", "didShow A"}));
    EXPECT_EQ(s.ui.navigationStack(), (std::vector<std::string>{"A"}));
    // Clearing popped has not destroyed them, so something still holds them until the current
    // event ends.
    EXPECT_EQ(*alive, 2) << "still alive until the current event returns";
    // C is already detached from the navigation controller, though it still exists.
    EXPECT_EQ(weakC.lock()->navigationController(), nullptr);
    // Advancing by zero ends the current event, which releases both screens.
    s.ui.advance(0);
    EXPECT_EQ(*alive, 0);
}

TEST(NavigationLifecycle, PoppingToAScreenNotOnTheStackDoesNothing) {
    Stack s;
    auto b = s.make("B");
    s.nav->pushViewController(b, false);
    auto stranger = s.make("X");
    s.log.clear();
    // The call is animated, yet nothing happens: no callbacks and no transition.
    EXPECT_TRUE(s.nav->popToViewController(stranger.get(), true).empty());
    EXPECT_TRUE(s.nav->popToViewController(b.get(), true).empty());  // already on top
    EXPECT_EQ(s.log, Log{});
    EXPECT_EQ(s.ui.navigationStack(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(s.nav->isTransitioning());
    // The root alone cannot be popped.
    s.nav->popViewController(false);
    // After B has been popped, only A is left, and popping returns nullptr.
    EXPECT_EQ(s.nav->popViewController(false), nullptr);
}

TEST(NavigationLifecycle, ReplaceIsPopThenPushAndWorksFromDidAppear) {
    Stack s;
    auto b = s.make("B");
    auto c = s.make("C");
    // B replaces itself by C as soon as it has appeared (as screens do from callbacks).
    b->onDidAppear = [&] {
        s.nav->popViewController(false);
        s.nav->pushViewController(c, false);
    };
    s.nav->pushViewController(b, true);
    s.ui.advance(0.35);
    EXPECT_EQ(s.ui.navigationStack(), (std::vector<std::string>{"A", "C"}));
    // The nested pop and push run to completion inside B's didAppear, so "didShow B" for the outer
    // push is logged last, after "didShow C".
    EXPECT_EQ(s.log, (Log{"B load stack=2", "A willDisappear", "B willAppear animated", "willShow B", "A didDisappear",
                          "B didAppear", "B willDisappear", "A willAppear", "willShow A", "B didDisappear",
                          "A didAppear", "didShow A", "C load stack=2", "A willDisappear", "C willAppear",
                          "willShow C", "A didDisappear", "C didAppear", "didShow C", "didShow B"}));
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(b->isVisible());
}

TEST(NavigationLifecycle, ANewTransitionCompletesTheRunningOne) {
    Stack s;
    auto b = s.make("B");
    auto c = s.make("C");
    s.nav->pushViewController(b, true);
    // Pushing C while B's animation runs completes B's push first: A didDisappear, B didAppear and
    // didShow B are all logged before C loads with stack 3.
    s.nav->pushViewController(c, true);
    EXPECT_TRUE(b->isViewLoaded());
    s.ui.advance(0.35);
    EXPECT_EQ(s.log, (Log{"B load stack=2", "A willDisappear", "B willAppear animated", "willShow B", "A didDisappear",
                          "B didAppear", "didShow B", "C load stack=3", "B willDisappear", "C willAppear animated",
                          "willShow C", "B didDisappear", "C didAppear", "didShow C"}));
}

TEST(NavigationLifecycle, ModalPresentationHidesAndRevealsThePresenter) {
    Stack s;
    auto m = s.make("M");
    bool done = false;
    s.a->presentViewController(m, true, [&] { done = true; });
    // M loads with stack 0 because it is not on the navigation stack. A, inside the navigation
    // controller, gets willDisappear.
    EXPECT_EQ(s.log, (Log{"M load stack=0", "A willDisappear", "M willAppear animated"}));
    s.ui.advance(0.35);
    EXPECT_TRUE(done);
    EXPECT_EQ(s.nav->presentedViewController(), m);
    // The presenter recorded is the navigation controller, not A, which made the call.
    EXPECT_EQ(m->presentingViewController(), s.nav.get());
    s.log.clear();
    m->dismissViewController(false);
    // An unanimated dismissal logs all four callbacks at once, with no delegate events.
    EXPECT_EQ(s.log, (Log{"M willDisappear", "A willAppear", "M didDisappear", "A didAppear"}));
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);
}

TEST(NavigationLifecycle, TheTabBarFlagIsTheOutermostContainers) {
    Stack s;
    auto b = s.make("B");
    s.nav->pushViewController(b, false);
    EXPECT_FALSE(b->tabBarHidden());
    // The call returns true only when the flag changes.
    EXPECT_TRUE(b->setTabBarHidden(true));
    EXPECT_FALSE(b->setTabBarHidden(true)) << "already hidden";
    // Setting the flag on B is seen on both the navigation controller and A.
    EXPECT_TRUE(s.nav->tabBarHidden() && s.a->tabBarHidden()) << "one bar for the whole stack";
    s.nav->popViewController(false);
    EXPECT_TRUE(s.a->setTabBarHidden(false));
    EXPECT_FALSE(s.nav->tabBarHidden());
    // Every screen may turn unless it says otherwise.
    EXPECT_TRUE(s.a->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
}

TEST(NavigationLifecycle, BarItemsAndContentFrames) {
    Stack s;
    auto& bar = *s.nav->navigationBar();
    // The bar sits under the 20-point status strip, so the content spans y 64 to 480.
    EXPECT_EQ(bar.frame(), Rect(0, 20, 320, 44));
    EXPECT_EQ(s.a->view()->frame(), Rect(0, 64, 320, 416));
    s.nav->setNavigationBarHidden(true, true);
    EXPECT_TRUE(bar.hidden);
    EXPECT_EQ(s.a->view()->frame(), Rect(0, 0, 320, 480));  // version 7: under the status bar
    s.nav->setNavigationBarHidden(false, false);

    // [spacer -15, button] on the right: the button reaches 1 point from the edge.
    auto button = Button::create(ButtonType::Custom, Rect(0, 0, 55, 45));
    auto item = BarButtonItem::withCustomView(button);
    s.a->navigationItem().setRightBarButtonItems({BarButtonItem::fixedSpace(-15), item});
    // The expected x is 320 - 16 + 15 - 55 = 264, so the right edge is at 319. The y of -0.5 = (44
    // - 45) / 2 centres the 45-point button in the 44-point bar.
    EXPECT_EQ(button->frame(), Rect(320 - 16 + 15 - 55, -0.5f, 55, 45));
    item->setEnabled(false);
    // Disabling the item disables its custom view as well.
    EXPECT_FALSE(button->enabled());

    // A title view resized after it was installed is centred again at the next layout pass.
    auto titleLabel = make<Label>();
    s.a->navigationItem().setTitleView(titleLabel);
    titleLabel->text = "附近";
    titleLabel->font = Font::boldSystem(18);
    titleLabel->sizeToFit();
    s.ui.window().layoutIfNeeded();
    // In bar coordinates: x 142 = (320 - 36) / 2 and y 11.2 = (44 - 21.6) / 2, where 21.6 = 1.2 ×
    // 18.
    EXPECT_EQ(titleLabel->frame(), Rect(142, 11.2f, 36, 21.6f));
    s.a->navigationItem().setTitleView(nullptr);

    // A pushed screen without left items gets a back button that pops.
    s.a->setTitle("Home");
    auto b = s.make("B");
    s.nav->pushViewController(b, false);
    ASSERT_NE(bar.backButton(), nullptr);
    // The back button takes the title of the screen below it.
    EXPECT_EQ(bar.backButton()->currentTitle(), "Home");
    EXPECT_TRUE(s.ui.tap(*bar.backButton()));
    // The back button's pop is animated, so the clock must pass 0.35 seconds before the stack
    // shrinks.
    s.ui.advance(0.35);
    EXPECT_EQ(s.ui.navigationStack(), (std::vector<std::string>{"A"}));
}

}  // namespace
