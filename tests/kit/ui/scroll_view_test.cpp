/*
 * Tests ScrollView: which offset changes report didScroll, where paging settles after a drag, and
 * how a drag cancels the touch on a button under the finger. ScrollLog turns each delegate
 * callback into a string, so each test compares the order of events as one vector.
 */
#include <gtest/gtest.h>

#include "kit/ui/controls/button.h"
#include "kit/ui/containers/scroll_view.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

struct ScrollLog : ScrollViewDelegate {
    std::vector<std::string> log;
    void scrollViewDidScroll(ScrollView& s) override {
        // Offsets are cut to whole numbers for the log.
        log.push_back("scroll " + std::to_string(int(s.contentOffset().x)) + "," + std::to_string(int(s.contentOffset().y)));
    }
    void scrollViewWillBeginDragging(ScrollView&) override { log.push_back("beginDrag"); }
    void scrollViewDidEndDragging(ScrollView& s, bool d) override {
        // The suffix records whether dragging is still true during this callback; the paging cases
        // expect it not to be.
        log.push_back(std::string("endDrag ") + (d ? "decelerate" : "stop") + (s.isDragging() ? " dragging" : ""));
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { log.push_back("endDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { log.push_back("endAnimation"); }
};

TEST(ScrollView, OffsetsSetByCodeCallDidScroll) {
    UiDriver ui;
    auto s = make<ScrollView>(Rect(0, 0, 320, 400));
    auto d = std::make_shared<ScrollLog>();
    s->delegate = d;
    s->setContentSize({320, 1000});
    s->setContentOffset({0, 100});
    s->setContentOffset({0, 100});  // no change, no call
    // Animated: the offset is set at once and logs one scroll, and after 0.3 seconds endAnimation
    // follows.
    s->setContentOffset({0, 250}, true);
    EXPECT_EQ(s->contentOffset(), (Point{0, 250}));  // the model value is final at once
    ui.advance(0.3);
    // Bottom 900 + 50 = 950 minus the view height 400 gives offset 550.
    s->scrollRectToVisible(Rect(0, 900, 10, 50), false);  // bottom edge to the bottom of the view
    // 700 to 750 lies within the visible 550 to 950, so nothing changes.
    s->scrollRectToVisible(Rect(0, 700, 10, 50), false);  // already visible
    EXPECT_EQ(d->log, (std::vector<std::string>{"scroll 0,100", "scroll 0,250", "endAnimation", "scroll 0,550"}));
}

TEST(ScrollView, PagingSettlesOnAPageAfterTheDrag) {
    struct Case {
        const char* name;
        float dragBy;     // finger movement, points to the left
        double seconds;  // how long the drag took
        float expectedX;
    } cases[] = {
        {"slow, less than half", 100, 1.0, 0},
        {"slow, more than half", 200, 1.0, 320},
        {"flick, short", 60, 0.05, 320},
        {"back from the first page", -100, 1.0, 0},
    };
    for (auto& c : cases) {
        UiDriver ui;
        auto s = make<ScrollView>(Rect(0, 0, 320, 200));
        auto d = std::make_shared<ScrollLog>();
        s->delegate = d;
        s->pagingEnabled = true;
        s->setContentSize({960, 200});
        ui.window().addSubview(s);
        ui.drag({250, 100}, {250 - c.dragBy, 100}, 10, c.seconds);
        EXPECT_FALSE(s->isDragging());
        // If the drag did not end exactly on the target page, the view must still be decelerating.
        bool settles = s->contentOffset().x != c.expectedX;
        EXPECT_EQ(s->isDecelerating(), settles) << c.name;
        ui.advance(0.3);
        EXPECT_EQ(s->contentOffset().x, c.expectedX) << c.name;
        EXPECT_FALSE(s->isDecelerating());
        // At least beginDrag, one scroll and an ending callback.
        ASSERT_GE(d->log.size(), 3u);
        EXPECT_EQ(d->log.front(), "beginDrag");
        EXPECT_EQ(d->log.back(), settles ? "endDecelerating" : "endDrag stop") << c.name;
    }
}

TEST(ScrollView, ADragCancelsTheButtonUnderTheFinger) {
    UiDriver ui;
    auto s = make<ScrollView>(Rect(0, 0, 320, 400));
    s->setContentSize({320, 1000});
    auto b = Button::create(ButtonType::Custom, Rect(0, 0, 320, 100));
    std::vector<std::string> events;
    b->addAction(ControlEventTouchUpInside, [&](Control&) { events.push_back("up"); });
    b->addAction(ControlEventTouchCancel, [&](Control&) { events.push_back("cancel"); });
    s->addSubview(b);
    ui.window().addSubview(s);
    ui.drag({100, 90}, {100, 20}, 7, 0.5);
    // Dragging 70 points up scrolls the view and sends the button a cancel instead of touch-up.
    EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(s->contentOffset().y, 70);
    // Window y 50 is content y 120, below the button's 0 to 100, so the tap is handled but the
    // button gets no event.
    EXPECT_TRUE(ui.tap(Point{100, 50}));  // a tap still reaches it (at content y 120: below it)
    EXPECT_EQ(events.size(), 1u);
    // Back at offset 0, the same tap lands on the button.
    s->setContentOffset({0, 0});
    ui.tap(Point{100, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"cancel", "up"}));
}

}  // namespace
