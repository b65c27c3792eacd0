/*
 * Covers the animator and several controls, using the UI driver's simulated clock and touches. The
 * animator sets model values at once and reports completion only when the driver advances time, or
 * early as cut short when a view's animations are removed. The begin/commit form groups every view
 * changed between the two calls into one named animation. The control tests check that values set
 * by code are silent while user touches send value-changed, that gesture recognisers fire for the
 * gestures they match, and that the section index maps finger positions to letters and sizes its
 * letters to their rows.
 */
#include <gtest/gtest.h>

#include "kit/ui/controls/activity_indicator.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/page_control.h"
#include "kit/ui/containers/section_index_view.h"
#include "kit/ui/controls/slider.h"
#include "kit/ui/controls/switch_control.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

// A 0.3-second animation finishes at an advance of 0.3 but not at 0.29. Removing the view's
// animations reports it cut short. With animations switched off, the completion still waits for a
// clock advance, even one of zero, and reports finished.
TEST(Animation, ModelValuesAreFinalAtOnceAndCompletionsComeOnTheClock) {
    struct Case {
        const char* name;
        bool enabled;
        bool removeEarly;
        double wait;
        std::vector<std::string> expected;
    } cases[] = {
        {"runs its time", true, false, 0.3, {"finished"}},
        {"not yet", true, false, 0.29, {}},
        {"removed", true, true, 0, {"cut short"}},
        {"switched off", false, false, 0, {"finished"}},
    };
    for (auto& c : cases) {
        UiDriver ui;
        // The switch is static on Animator, so every case sets it afresh rather than relying on
        // the previous one.
        Animator::setAnimationsEnabled(c.enabled);
        auto v = make<View>(Rect(0, 0, 10, 10));
        std::vector<std::string> log;
        Animator::animate(0.3, [&] { v->setFrame(Rect(0, 100, 10, 10)); v->setAlpha(0.5f); },
                          [&](bool finished) { log.push_back(finished ? "finished" : "cut short"); });
        EXPECT_EQ(v->frame(), Rect(0, 100, 10, 10)) << c.name;
        EXPECT_EQ(log.size(), 0u) << "never inside the caller's statement: " << c.name;
        if (c.removeEarly) Animator::removeAllAnimations(*v);
        ui.advance(c.wait);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// Between beginAnimations and commitAnimations one animation is open, and every view changed in
// that span joins it, whichever object made the change. The stop handler set before the commit
// receives the animation's name once 0.5 seconds have passed: nothing at 0.49, one call at 0.50.
TEST(Animation, AnOpenedAnimationTakesTheChangesOfWhoeverCommitsIt) {
    UiDriver ui;
    auto opener = make<View>(Rect(0, 0, 10, 10));
    auto mover = make<View>(Rect(0, 20, 10, 10));
    std::vector<std::string> stops;
    // One object opens, another changes its own views, names the stop handler and commits.
    Animator::beginAnimations("grow", 0.5);
    opener->setFrame(Rect(0, 0, 10, 30));
    EXPECT_EQ(Animator::openAnimationCount(), 1u);
    mover->setFrame(Rect(0, 40, 10, 10));
    Animator::setAnimationDidStop([&](const std::string& name, bool finished) {
        stops.push_back(name + (finished ? " finished" : " cut short"));
    });
    Animator::commitAnimations();
    EXPECT_EQ(Animator::openAnimationCount(), 0u);
    EXPECT_TRUE(Animator::isAnimating(*opener));
    EXPECT_TRUE(Animator::isAnimating(*mover));
    ui.advance(0.49);
    EXPECT_TRUE(stops.empty());
    ui.advance(0.01);
    EXPECT_EQ(stops, std::vector<std::string>{"grow finished"});
    // Removing a view's animations cuts the shared one short; a commit with nothing open is ignored.
    Animator::beginAnimations("again", 0.5);
    mover->setFrame(Rect(0, 60, 10, 10));
    Animator::setAnimationDidStop([&](const std::string& name, bool finished) {
        stops.push_back(name + (finished ? " finished" : " cut short"));
    });
    Animator::commitAnimations();
    // The second commit finds nothing open and is ignored. Removing mover's animations then stops
    // the shared animation at once, and the handler reports it cut short.
    Animator::commitAnimations();
    Animator::removeAllAnimations(*mover);
    EXPECT_EQ(stops.back(), "again cut short");
}

// A repeating keyed animation never finishes on its own. After ten 1-second periods its key is
// still listed and the completion has not run. Removing it by key runs the completion once with
// finished false, which adds 1 to ended.
TEST(Animation, KeyedRepeatingAnimationsRunUntilRemoved) {
    UiDriver ui;
    auto v = make<View>();
    int ended = 0;
    Animator::addAnimation(*v, "rotation", 1.0, true, [&](bool finished) { ended += finished ? 100 : 1; });
    ui.advance(10);
    EXPECT_EQ(Animator::animationKeys(*v), std::vector<std::string>{"rotation"});
    Animator::removeAnimation(*v, "rotation");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Animator::isAnimating(*v));
}

// Setting on, value and page by code sends no value-changed event. Values are clamped, so 7
// becomes the slider's 1 and page 9 becomes 2, the last of 3.
TEST(Controls, SwitchSliderAndPageControlReportUserChangesOnly) {
    UiDriver ui;
    auto sw = make<Switch>(Point{10, 10});
    auto slider = make<Slider>(Rect(0, 100, 228, 30));
    auto pages = make<PageControl>(Rect(0, 200, 320, 36));
    pages->setNumberOfPages(3);
    for (auto v : std::vector<std::shared_ptr<View>>{sw, slider, pages}) ui.window().addSubview(v);
    std::vector<std::string> log;
    sw->addAction(ControlEventValueChanged, [&](Control&) { log.push_back(sw->isOn() ? "on" : "off"); });
    slider->addAction(ControlEventValueChanged, [&](Control&) { log.push_back("slider"); });
    pages->addAction(ControlEventValueChanged,
                     [&](Control&) { log.push_back("page " + std::to_string(pages->currentPage())); });

    sw->setOn(true);
    slider->setValue(7);  // clamped, silent
    pages->setCurrentPage(9);
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(pages->currentPage(), 2);

    ui.tap(*sw);
    EXPECT_EQ(log, std::vector<std::string>{"off"});
    log.clear();
    // The track runs from 14 to 214: dragging the thumb from the right end to x 114 is half.
    ui.drag({214, 115}, {114, 115}, 4, 0.2);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    // After the silent clamp the current page is the last one. A tap left of the current dot goes
    // back one page and a tap right of it goes forward one. From 2 the taps give 1 and then 2, and
    // the third tap, already on the last page, sends nothing.
    Rect first = pages->dotRects().front();
    ui.tap(Point{first.minX(), 218});  // left of the current (last) dot
    ui.tap(Point{300, 218});           // right of the current dot
    ui.tap(Point{300, 218});           // already the last page: nothing
    EXPECT_EQ(log, (std::vector<std::string>{"page 1", "page 2"}));
}

// The swipe recogniser set to Right ignores the left swipe. A tap and a 0.8-second press each fire
// their own recogniser, and the press reports Began and then a later state.
TEST(Controls, GestureRecognisersSeeSwipesTapsAndLongPresses) {
    UiDriver ui;
    auto v = make<View>(Rect(0, 0, 320, 480));
    ui.window().addSubview(v);
    std::vector<std::string> log;
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->direction = unsigned(SwipeDirection::Right);
    swipe->addAction([&](GestureRecognizer&) { log.push_back("swipe"); });
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addAction([&](GestureRecognizer&) { log.push_back("tap"); });
    auto press = std::make_shared<LongPressGestureRecognizer>();
    press->addAction([&](GestureRecognizer& g) {
        log.push_back(g.state() == GestureState::Began ? "press began" : "press ended");
    });
    v->addGestureRecognizer(swipe);
    v->addGestureRecognizer(tap);
    v->addGestureRecognizer(press);
    ui.swipe(*v, SwipeDirection::Left);
    ui.swipe(*v, SwipeDirection::Right);
    ui.tap(Point{100, 100});
    ui.press(Point{100, 100}, 0.8);
    EXPECT_EQ(log, (std::vector<std::string>{"swipe", "tap", "press began", "press ended"}));
    // The indicator starts hidden, and startAnimating is what shows it.
    auto spinner = make<ActivityIndicator>(ActivityIndicatorStyle::Gray);
    EXPECT_TRUE(spinner->hidden);
    spinner->startAnimating();
    EXPECT_FALSE(spinner->hidden);
}

}  // namespace

namespace {

// The index bar covers the list's whole frame but takes only touches on its letters near the right
// edge. The 400 points for four letters give 100-point rows, so y 250 falls in the third row, S at
// index 2. A drag reports only the letter under the lift. A tap at y 500 is outside the bar's
// frame, and a tap at x 100 falls through to the list button below it.
TEST(Controls, SectionIndexReportsTheLetterUnderTheFingerOnLift) {
    UiDriver ui;
    auto list = Button::create(ButtonType::Custom, Rect(0, 0, 320, 428));
    int listTaps = 0;
    list->addAction(ControlEventTouchUpInside, [&](Control&) { ++listTaps; });
    // Letters spread over 400 points between the margins: 100 each.
    auto index = make<SectionIndexView>(Rect(0, 0, 320, 428));
    index->setTitles({"#", "B", "S", "Z"});
    std::vector<std::string> picks;
    index->onPick = [&](int i, const std::string& t) { picks.push_back(std::to_string(i) + t); };
    ui.window().addSubview(list);
    ui.window().addSubview(index);
    ui.drag({300, 10}, {300, 250}, 4, 0.2);  // slides over #, B to S; only S is reported
    ui.tap(Point{300, 500});                   // below the bar: not on it
    ui.tap(Point{100, 300});                   // left of the letters: the list takes it
    EXPECT_EQ(picks, std::vector<std::string>{"2S"});
    EXPECT_EQ(listTaps, 1);
    EXPECT_EQ(index->indexAt({300, 420}), 3);  // below the last letter counts as the last
}

// A short bar with many letters draws them smaller rather than on top of each other.
TEST(Controls, SectionIndexLettersFitTheirRows) {
    struct Case {
        float height;
        int letters;
        float size;  // 0: smaller than the bar's font, one line per row
    };
    // At 428 points, both 4 and 20 letters keep the 13-point font. 19 letters in 228 points get a
    // font smaller than the bar's, so that 1.2 times its size fits one row. 27 letters in 60
    // points shrink to 6.
    const Case cases[] = {{428, 4, 13}, {428, 20, 13}, {228, 19, 0}, {60, 27, 6}};
    for (const Case& c : cases) {
        auto index = make<SectionIndexView>(Rect(0, 0, 320, c.height));
        std::vector<std::string> titles;
        // Titles cycle A to Z, so the 27th letter repeats A.
        for (int i = 0; i < c.letters; ++i) titles.push_back(std::string(1, char('A' + i % 26)));
        index->setTitles(titles);
        const float row = index->letterRects().front().size.height;
        if (c.size > 0) {
            EXPECT_EQ(index->letterFont().size, c.size) << c.height << " " << c.letters;
        } else {
            EXPECT_LT(index->letterFont().size, index->font.size);
            EXPECT_LE(index->letterFont().size * 1.2f, row + 0.01f) << c.height << " " << c.letters;
        }
    }
}

}  // namespace
