// The map tip: first attachment, placement of both contents, the pop-up, whole-bubble pans.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/ui/base/animator.h"
#include "kit/ui/controls/label.h"
#include "mapscreen/mapview/map_views.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_tip_view.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Wraps a plain string as the attributed text that setState takes for its content.
std::shared_ptr<kit::AttributedString> text(const std::string& s) {
    return std::make_shared<kit::AttributedString>(s);
}

TEST(MapTip, FirstContentAttachesAVisibleBubbleAboveTheMap) {
    MapScreenWorld w;
    auto tip = w.context->mapTip();
    // Before the first setState there is no bubble view, and the tip reports itself hidden.
    EXPECT_TRUE(tip->hidden()) << "nothing placed yet";
    const MapPoint anchor = w.engine->getLatlonFromFramePoint({160, 300});
    tip->setState(1, text("600.00米"), nullptr, anchor, 2);
    ASSERT_TRUE(tip->tipView());
    EXPECT_FALSE(tip->hidden());
    EXPECT_EQ(w.map.get(), tip->tipView()->superview());
    const auto& subs = w.map->subviews();
    // Finds the map container among the map's subviews. The bubble must sit at the very next
    // index, which means it is stacked just above the container and below everything else.
    const auto container = std::find(subs.begin(), subs.end(), std::shared_ptr<kit::View>(w.map->mapViews()));
    ASSERT_NE(subs.end(), container);
    EXPECT_EQ(tip->tipView(), *(container + 1)) << "directly above the map container";
    // One line of 13-point text: 56 high, its bottom 13 points above the anchor.
    const kit::Rect f = tip->tipView()->frame();
    EXPECT_FLOAT_EQ(56, f.height());
    // The anchor is frame point y 300, so the bubble's bottom edge is expected at 300 - 13 = 287.
    EXPECT_NEAR(300 - 13, f.maxY(), 0.01);
    auto view = tip->mapTipView();
    ASSERT_TRUE(view->attributedLabel());
    // The label is centred vertically: its top equals (56 - its own height) / 2.
    EXPECT_NEAR((56 - view->attributedLabel()->frame().height()) / 2, view->attributedLabel()->frame().origin.y, 0.01);
    // A refresh with the engine unchanged must leave the frame exactly as it was placed.
    w.map->handleMapRefreshed();
    EXPECT_EQ(f, tip->tipView()->frame());
    // Twice in state 1 adds the text and button once.
    tip->setState(1, text("1.20千米"), nullptr, anchor, 2);
    // A second state-1 call replaces the text but must not add the label again, so it appears once
    // among the view's children.
    EXPECT_EQ(1, std::count(view->subviews().begin(), view->subviews().end(), view->attributedLabel()));
}

TEST(MapTip, PopUpReplaysAndStopsCleanly) {
    MapScreenWorld w;
    auto tip = w.context->mapTip();
    tip->setState(1, text("x"), nullptr, w.engine->getCenterLatlon(), 2);
    tip->setHidden(false);
    // Showing the bubble starts the pop-up, and it is still running 0.5 s later.
    EXPECT_TRUE(tip->isShowAnimation());
    w.driver.advance(0.5);
    EXPECT_TRUE(tip->isShowAnimation());
    // Hiding in mid pop-up stops it at once and puts the view back to the identity transform.
    tip->setHidden(true);
    EXPECT_FALSE(tip->isShowAnimation());
    EXPECT_TRUE(tip->tipView()->transform().isIdentity());
    w.driver.advance(1.0);
    EXPECT_FALSE(tip->isShowAnimation()) << "a stopped pop-up starts no further stage";
    EXPECT_TRUE(tip->tipView()->transform().isIdentity());
    tip->setHidden(false);
    // After 0.81 s on the virtual clock a fresh pop-up has run to its end and left no scale
    // behind.
    w.driver.advance(0.81);
    EXPECT_FALSE(tip->isShowAnimation());
    EXPECT_TRUE(tip->tipView()->transform().isIdentity());
}

TEST(MapTip, WholeBubblePans) {
    MapScreenWorld w;
    auto tip = w.context->mapTip();
    tip->setState(1, text("x"), nullptr, w.engine->getCenterLatlon(), 2);
    auto view = tip->mapTipView();
    struct Case {
        kit::Rect frame;
        float dx, dy;
    } cases[] = {{{100, 100, 60, 56}, 0, 30}, {{280, 200, 60, 56}, -25, 0}, {{100, 200, 60, 56}, 0, 0}};
    for (const auto& c : cases) {
        view->setFrame(c.frame);
        const MapPoint before = w.engine->getCenterLatlon();
        const size_t pans = w.engine->pans.size();
        tip->makeWholeMapTipViewVisible();
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_EQ(pans, w.engine->pans.size());
            continue;
        }
        ASSERT_EQ(pans + 1, w.engine->pans.size());
        // The content moves by (dx, dy): the old centre lands there on screen.
        const MapPoint moved = w.engine->getFramePointFromLatlon(before);
        EXPECT_NEAR(160 + c.dx, moved.x, 0.05);
        EXPECT_NEAR(w.map->bounds().size.height / 2 + c.dy, moved.y, 0.05);
    }
}

TEST(MapTip, SwitchingStatesSwapsTheContentViews) {
    MapScreenWorld w;
    w.fix(113.3, 23.1);
    auto tip = w.context->mapTip();
    // In state 2 at the device fix, the name label is attached only when a name is available. The
    // placement check therefore runs only then, with the bubble bottom 25 points above the fix.
    tip->setState(2, nullptr, nullptr, w.context->locationManager()->location(), 0);
    auto view = tip->mapTipView();
    const bool named = view->textLabel()->superview() != nullptr;
    if (named) {
        EXPECT_NEAR(w.engine->getFramePointFromLatlon(w.context->locationManager()->location()).y - 25,
                    view->frame().maxY(), 0.05);
    }
    // Going back to state 1 must detach both state-2 labels and attach the attributed label and
    // the traffic button.
    tip->setState(1, text("x"), nullptr, w.engine->getCenterLatlon(), 2);
    EXPECT_FALSE(view->textLabel()->superview());
    EXPECT_FALSE(view->rtLabel()->superview());
    EXPECT_TRUE(view->attributedLabel()->superview());
    EXPECT_TRUE(view->trafficTipButton()->superview());
}

}  // namespace
