// The tablet popover: where its panel goes around the place it points at, how a new content size
// and an outside touch change it, and that it leaves the window when dismissed or destroyed.
#include <gtest/gtest.h>

#include "kit/ui/base/application.h"
#include "kit/ui/base/view_controller.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/popover_controller.h"
#include "tests/support/ui_driver.h"

using namespace kit;

namespace {

// A tablet screen of 768 × 1024 with the Pad idiom, passed to the driver below.
DeviceProfile tablet() {
    DeviceProfile profile;
    profile.screenSize = {768, 1024};
    profile.idiom = DeviceIdiom::Pad;
    return profile;
}

class PopoverTest : public ::testing::Test {
protected:
    PopoverTest() {
        screen = std::make_shared<ViewController>();
        ui.setRoot(screen);
        // Settling once lays out the screen before any case reads its position.
        ui.settle(0);
    }
    // The panel's frame in the window.
    Rect panelFrame() { return popover.panel()->convertRectTo(popover.panel()->bounds(), &ui.window()); }

    testing_support::UiDriver ui{tablet()};
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<View> content = std::make_shared<View>();
    // Built after content, which is declared above it, so the content already exists when the
    // popover takes it.
    PopoverController popover{content};
};

TEST_F(PopoverTest, ThePanelTakesTheFirstAllowedSideWithRoom) {
    struct Case {
        const char* what;
        Rect anchor;
        unsigned arrows;
        Size size;
        PopoverArrowDirection arrow;
        Rect frame;
    };
    // Anchors are in the screen view's coordinates, so every expected y adds this offset of the
    // view in the window.
    const float top = screen->view()->convertRectTo(screen->view()->bounds(), &ui.window()).origin.y;
    // Worked numbers. Below: the anchor ends at y 110, so the panel starts there; centring on x
    // 130 would give -30, which is kept at 8. Above: 800 - 480 = 320, and centring on x 330 gives
    // 170. Left arrow: the panel starts at 100 + 60 = 160, and centring on y 330 gives 90. Neither
    // side fits 800 × 800: the width is cut to 768 - 16 = 752, and the panel runs from 460 down to
    // 8 points above the screen's bottom.
    const Case cases[] = {
        {"below a place near the top", {100, 50, 60, 60}, PopoverArrowDirectionAny, {320, 480}, PopoverArrowDirectionUp,
         {8, 110 + top, 320, 480}},
        {"above a place near the bottom", {300, 800, 60, 60}, PopoverArrowDirectionAny, {320, 480},
         PopoverArrowDirectionDown, {170, 320 + top, 320, 480}},
        {"to the right when only that side is allowed", {100, 300, 60, 60}, PopoverArrowDirectionLeft, {320, 480},
         PopoverArrowDirectionLeft, {160, 90 + top, 320, 480}},
        {"cut to the most room when nothing fits", {100, 400, 60, 60}, PopoverArrowDirectionUp | PopoverArrowDirectionDown,
         {800, 800}, PopoverArrowDirectionUp, {8, 460 + top, 752, 1024 - 8 - 460 - top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popover.setPopoverContentSize(c.size);
        popover.presentPopoverFromRect(c.anchor, screen->view().get(), c.arrows, true);
        ASSERT_TRUE(popover.isPopoverVisible());
        EXPECT_EQ(popover.popoverArrowDirection(), c.arrow);
        EXPECT_EQ(panelFrame(), c.frame);
        // The content fills the panel from its origin.
        EXPECT_EQ(content->frame(), Rect(Point{}, c.frame.size));
        popover.dismissPopoverAnimated(true);
        EXPECT_FALSE(popover.isPopoverVisible());
        // Dismissing takes the content out of the view tree.
        EXPECT_EQ(content->superview(), nullptr);
    }
}

TEST_F(PopoverTest, ANewSizeAndTouchesInsideAndOutside) {
    int dismissed = 0;
    popover.didDismiss = [&] { ++dismissed; };
    popover.presentPopoverFromRect({100, 50, 60, 60}, screen->view().get(), PopoverArrowDirectionAny, true);
    // The second presentation is ignored while the first is shown.
    popover.presentPopoverFromRect({300, 800, 60, 60}, screen->view().get(), PopoverArrowDirectionAny, true);
    EXPECT_EQ(popover.popoverArrowDirection(), PopoverArrowDirectionUp) << "a shown popover is not moved by a second show";
    popover.setPopoverContentSize({400, 300});
    // A new content size resizes a panel that is already shown.
    EXPECT_EQ(panelFrame().size, (Size{400, 300}));
    ui.tap(panelFrame().center());
    EXPECT_TRUE(popover.isPopoverVisible()) << "a touch inside stays";
    EXPECT_EQ(dismissed, 0);
    // A tap outside dismisses the popover and calls didDismiss once.
    ui.tap({700, 1000});
    EXPECT_FALSE(popover.isPopoverVisible());
    EXPECT_EQ(dismissed, 1);
    popover.dismissPopoverAnimated(true);
    EXPECT_EQ(dismissed, 1) << "dismissal by the owner is not reported";
}

TEST_F(PopoverTest, ADestroyedPopoverLeavesTheWindow) {
    auto own = std::make_unique<PopoverController>(std::make_shared<View>());
    own->presentPopoverFromRect({10, 10, 10, 10}, screen->view().get(), PopoverArrowDirectionAny, false);
    View* backdrop = own->backdrop();
    ASSERT_TRUE(backdrop);
    // The backdrop is a direct subview of the window, so destroying the popover removes exactly
    // one window subview.
    EXPECT_EQ(backdrop->superview(), &ui.window());
    const size_t before = ui.window().subviews().size();
    own.reset();
    EXPECT_EQ(ui.window().subviews().size(), before - 1);

    PopoverController unshown(std::make_shared<View>());
    // With no view to point from, the popover is not shown.
    unshown.presentPopoverFromRect({10, 10, 10, 10}, nullptr, PopoverArrowDirectionAny, false);
    EXPECT_FALSE(unshown.isPopoverVisible()) << "nothing to point from";
}

}  // namespace
