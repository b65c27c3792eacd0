#include <gtest/gtest.h>

#include "kit/ui/base/view.h"
#include "kit/ui/base/window.h"

using namespace kit;

namespace {

TEST(ViewGeometry, FrameBoundsAndCentreStayExact) {
    auto v = make<View>(Rect(7, 16, 106, 57));
    EXPECT_EQ(v->frame(), Rect(7, 16, 106, 57));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 106, 57));
    EXPECT_EQ(v->center(), (Point{60, 44.5f}));
    v->setCenter({100, 100});
    EXPECT_EQ(v->frame(), Rect(47, 71.5f, 106, 57));
    // A bounds size change keeps the centre.
    v->setBounds(Rect(0, 0, 10, 20));
    EXPECT_EQ(v->frame(), Rect(95, 90, 10, 20));
    // A transform changes the frame around the centre, not the bounds.
    v->setTransform(AffineTransform::scale(2, 3));
    EXPECT_EQ(v->frame(), Rect(90, 70, 20, 60));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 10, 20));
}

TEST(ViewGeometry, ConvertsPointsAndRectsBetweenViews) {
    auto root = make<Window>(Rect(0, 0, 320, 480));
    auto a = make<View>(Rect(10, 20, 200, 200));
    auto b = make<View>(Rect(5, 5, 50, 50));
    auto c = make<View>(Rect(100, 0, 50, 50));
    root->addSubview(a);
    a->addSubview(b);
    a->addSubview(c);
    EXPECT_EQ(b->convertPointTo({1, 2}, nullptr), (Point{16, 27}));
    EXPECT_EQ(b->convertPointTo({1, 2}, c.get()), (Point{-94, 7}));
    EXPECT_EQ(c->convertPointFrom({1, 2}, b.get()), (Point{-94, 7}));
    EXPECT_EQ(b->convertRectTo(Rect(0, 0, 10, 10), nullptr), Rect(15, 25, 10, 10));
    // Scrolling the parent (bounds origin) moves everything inside it.
    a->setBounds(Rect(0, 30, 200, 200));
    EXPECT_EQ(b->convertPointTo({0, 0}, nullptr), (Point{15, -5}));
    EXPECT_EQ(root->convertPointTo({15, -5}, b.get()), (Point{0, 0}));
    // A rotated view maps through its centre.
    c->setTransform(AffineTransform::rotation(3.14159265f / 2));
    Point p = c->convertPointTo({25, 0}, a.get());  // top middle -> right middle of the box
    EXPECT_NEAR(p.x, 150, 1e-3);
    EXPECT_NEAR(p.y, 25, 1e-3);
    Point back = c->convertPointFrom(p, a.get());
    EXPECT_NEAR(back.x, 25, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST(ViewGeometry, AutoresizingFollowsTheParentsSize) {
    struct Case {
        unsigned mask;
        Rect expected;
    } cases[] = {
        {AutoresizingNone, Rect(10, 10, 100, 50)},
        {AutoresizingFlexibleWidth, Rect(10, 10, 200, 50)},
        {AutoresizingFlexibleLeftMargin, Rect(110, 10, 100, 50)},
        {AutoresizingFlexibleRightMargin, Rect(10, 10, 100, 50)},
        {AutoresizingFlexibleHeight, Rect(10, 10, 100, 250)},
        {AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin, Rect(10, 50, 100, 50)},
        // Shared in proportion to the current lengths: margins 10 and 90 take 10 and 90 points,
        // top and bottom margins 10 and 40 take 40 and 160.
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, Rect(20, 10, 100, 50)},
    };
    for (auto& c : cases) {
        auto parent = make<View>(Rect(0, 0, 200, 100));
        auto child = make<View>(Rect(10, 10, 100, 50));
        child->autoresizingMask = c.mask;
        parent->addSubview(child);
        parent->setFrame(Rect(0, 0, 300, 300));
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
}

TEST(ViewGeometry, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    struct Case {
        const char* name;
        void (*setup)(View& front);
        bool frontHit;
    } cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.hidden = true; }, false},
        {"no interaction", [](View& v) { v.userInteractionEnabled = false; }, false},
        {"alpha 0", [](View& v) { v.alpha = 0; }, false},
        {"alpha 0.02", [](View& v) { v.alpha = 0.02f; }, true},
    };
    for (auto& c : cases) {
        auto root = make<Window>(Rect(0, 0, 320, 480));
        auto back = make<View>(Rect(0, 0, 100, 100));
        auto front = make<View>(Rect(0, 0, 100, 100));
        auto inner = make<View>(Rect(10, 10, 20, 20));
        root->addSubview(back);
        root->addSubview(front);
        front->addSubview(inner);
        c.setup(*front);
        EXPECT_EQ(root->hitTest({50, 50}), c.frontHit ? front.get() : back.get()) << c.name;
        // The subtree of a skipped view is skipped with it.
        EXPECT_EQ(root->hitTest({15, 15}), c.frontHit ? inner.get() : back.get()) << c.name;
    }
    // A subview outside its parent's bounds cannot be hit there, clipping or not.
    auto root = make<Window>(Rect(0, 0, 320, 480));
    auto parent = make<View>(Rect(0, 0, 50, 50));
    auto sticking = make<View>(Rect(40, 40, 50, 50));
    root->addSubview(parent);
    parent->addSubview(sticking);
    EXPECT_EQ(root->hitTest({45, 45}), sticking.get());
    EXPECT_EQ(root->hitTest({70, 70}), root.get());
}

TEST(ViewGeometry, ViewsHearWhenTheyJoinOrLeaveAWindow) {
    struct Watcher : View {
        std::vector<bool> seen;
        void didMoveToWindow() override { seen.push_back(window() != nullptr); }
    };
    auto w = make<Window>(Rect(0, 0, 320, 480));
    auto a = make<View>(), b = make<View>();
    auto v = make<Watcher>();
    a->addSubview(v);  // no window yet
    w->addSubview(a);  // joins with its parent
    w->addSubview(b);
    b->addSubview(v);  // moves inside the same window: nothing to hear
    v->removeFromSuperview();
    EXPECT_EQ(v->seen, (std::vector<bool>{true, false}));
}

TEST(ViewGeometry, SubviewOrderFollowsInsertAndBringToFront) {
    auto p = make<View>();
    auto a = make<View>(), b = make<View>(), c = make<View>(), d = make<View>();
    p->addSubview(a);
    p->addSubview(b);
    p->insertSubviewAbove(c, a.get());
    p->insertSubviewBelow(d, a.get());
    auto order = [&] {
        std::vector<View*> out;
        for (auto& s : p->subviews()) out.push_back(s.get());
        return out;
    };
    EXPECT_EQ(order(), (std::vector<View*>{d.get(), a.get(), c.get(), b.get()}));
    p->bringSubviewToFront(a.get());
    EXPECT_EQ(order(), (std::vector<View*>{d.get(), c.get(), b.get(), a.get()}));
    p->addSubview(d);  // re-adding moves it to the front
    EXPECT_EQ(order(), (std::vector<View*>{c.get(), b.get(), a.get(), d.get()}));
    auto q = make<View>();
    q->addSubview(c);  // adding elsewhere takes it out of the old parent
    EXPECT_EQ(order(), (std::vector<View*>{b.get(), a.get(), d.get()}));
    EXPECT_EQ(c->superview(), q.get());
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(p->viewWithTag(0), p);
    d->tag = 7;
    EXPECT_EQ(p->viewWithTag(7), d);
}

}  // namespace
