/*
 * Checks how controls turn raw touches into control events, and how buttons choose their look and
 * lay out their title. Recorder subscribes one action per touch event and logs their names in the
 * order they are sent. The touch cases feed phases straight to the window and compare these logs.
 * Further tests cover weakly held targets, per-state titles and backgrounds falling back to the
 * normal state, and where content and title insets put the title label.
 */
#include <gtest/gtest.h>

#include "kit/ui/controls/button.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {


// Each action captures this, so the Recorder has to outlive every touch sent to the control it
// attached to.
struct Recorder {
    std::vector<std::string> events;
    void attach(Control& c) {
        const std::pair<unsigned, const char*> names[] = {
            {ControlEventTouchDown, "down"},          {ControlEventTouchDragExit, "exit"},
            {ControlEventTouchDragEnter, "enter"},    {ControlEventTouchUpInside, "up-inside"},
            {ControlEventTouchUpOutside, "up-outside"}, {ControlEventTouchCancel, "cancel"},
        };
        for (auto [event, name] : names) {
            std::string n = name;
            c.addAction(event, [this, n](Control&) { events.push_back(n); });
        }
    }
};

// Leaving the 100 by 100 bounds sends exit and coming back sends enter. The lift counts as inside
// or outside by where the last touch was. A disabled button sends nothing and never highlights.
TEST(ControlEvents, TouchSequencesSendTheirEvents) {
    struct Case {
        const char* name;
        std::vector<std::pair<TouchPhase, Point>> touches;
        bool enabled;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", {{TouchPhase::Began, {50, 50}}, {TouchPhase::Ended, {50, 50}}}, true, {"down", "up-inside"}},
        {"lift outside",
         {{TouchPhase::Began, {50, 50}}, {TouchPhase::Moved, {150, 50}}, {TouchPhase::Ended, {150, 50}}},
         true,
         {"down", "exit", "up-outside"}},
        {"out and back",
         {{TouchPhase::Began, {50, 50}}, {TouchPhase::Moved, {150, 50}}, {TouchPhase::Moved, {60, 50}},
          {TouchPhase::Ended, {60, 50}}},
         true,
         {"down", "exit", "enter", "up-inside"}},
        {"cancelled", {{TouchPhase::Began, {50, 50}}, {TouchPhase::Cancelled, {50, 50}}}, true, {"down", "cancel"}},
        {"disabled", {{TouchPhase::Began, {50, 50}}, {TouchPhase::Ended, {50, 50}}}, false, {}},
    };
    for (auto& c : cases) {
        UiDriver ui;
        auto button = Button::create(ButtonType::Custom, Rect(0, 0, 100, 100));
        button->setEnabled(c.enabled);
        ui.window().addSubview(button);
        Recorder r;
        r.attach(*button);
        bool highlightedWhileDown = false;
        // Added after the Recorder's own touch-down action. It reads highlighted() during
        // TouchDown, which shows the highlight is set before that event is sent. The check after
        // the loop shows it is cleared again by the end.
        button->addAction(ControlEventTouchDown, [&](Control& b) { highlightedWhileDown = b.highlighted(); });
        for (auto& [phase, p] : c.touches) ui.window().sendTouch(1, phase, p, 0);
        EXPECT_EQ(r.events, c.expected) << c.name;
        EXPECT_EQ(highlightedWhileDown, c.enabled) << c.name;
        EXPECT_FALSE(button->highlighted()) << c.name;
    }
}

// addTarget keeps only a weak reference. Once the last shared pointer to the screen is dropped,
// the screen is freed, the button reports no touch-up-inside action, and a later tap has no
// effect.
TEST(ControlEvents, TargetsAreHeldWeakly) {
    UiDriver ui;
    struct Screen {
        int taps = 0;
        void clicked() { ++taps; }
    };
    auto screen = std::make_shared<Screen>();
    auto button = Button::create(ButtonType::Custom, Rect(0, 0, 100, 100));
    ui.window().addSubview(button);
    button->addTarget(screen, &Screen::clicked, ControlEventTouchUpInside);
    EXPECT_TRUE(ui.tap(*button));
    EXPECT_EQ(screen->taps, 1);
    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(button->hasActions(ControlEventTouchUpInside));
    ui.tap(*button);  // reaches nothing, crashes nothing
}

// A state without its own title or background falls back. Highlighted uses its own background but
// the normal title; disabled uses both normal looks; selected uses its own title with the normal
// background; highlighted plus selected takes the selected looks. The title colour set only for
// normal applies in every state.
TEST(ControlEvents, ButtonLooksFallBackToTheNormalState) {
    UiDriver ui;
    auto b = Button::create(ButtonType::Custom, Rect(0, 0, 100, 40));
    b->setTitle("Go");
    b->setTitle("Chosen", ControlStateSelected);
    b->setTitleColor(Color::rgb(0xFF9000));
    auto bg = Image::blank(Size{10, 10})->named("bg");
    auto pressed = Image::blank(Size{10, 10})->named("pressed");
    b->setBackgroundImage(bg);
    b->setBackgroundImage(pressed, ControlStateHighlighted);
    struct Case {
        bool enabled, selected, highlighted;
        const char* title;
        const char* background;
    } cases[] = {
        {true, false, false, "Go", "bg"},
        {true, false, true, "Go", "pressed"},
        {false, false, false, "Go", "bg"},
        {true, true, false, "Chosen", "bg"},
        {true, true, true, "Chosen", "bg"},  // highlighted+selected has no own look: selected, then normal
    };
    for (auto& c : cases) {
        b->setEnabled(c.enabled);
        b->setSelected(c.selected);
        b->setHighlighted(c.highlighted);
        EXPECT_EQ(b->currentTitle(), c.title);
        EXPECT_EQ(b->titleLabel()->text, c.title);
        EXPECT_EQ(b->currentBackgroundImage()->name(), c.background);
        EXPECT_EQ(b->currentTitleColor(), Color::rgb(0xFF9000));
    }
    // Left alignment with a content inset places the title at the inset.
    b->setSelected(false);
    b->setHighlighted(false);
    b->setContentEdgeInsets(EdgeInsets{0, 30, 0, 0});
    b->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    // Left alignment puts the title at the 30-point left inset. The expected 45-wide size below is
    // the 15-point title width plus that 30-point inset.
    EXPECT_EQ(b->titleLabel()->frame().origin.x, 30);
    // The fixed measurer: 2 ASCII characters of 15 pt are 15 wide, 18 high.
    EXPECT_EQ(b->sizeThatFits(Size{}), (Size{45, 18}));
}

// With 10-point title insets on each side, a left-aligned title starts at 10. In an 80-point
// button it keeps its 15-point width. A 30-point button leaves only 10 points between the insets,
// so the title shrinks to 10; a 15-point button leaves none, so its width is 0. Centred in 80
// points, the title starts at (80 - 15) / 2 = 32.5, since the equal insets do not shift the
// centre.
TEST(ControlEvents, TitleSideInsetsMoveTheTitleAndTakeRoomOnlyWhenShort) {
    UiDriver ui;
    struct Case {
        float width;
        ContentHorizontalAlignment alignment;
        float x, titleWidth;
    } cases[] = {
        {80, ContentHorizontalAlignment::Left, 10, 15},    // fits beside its margins
        {30, ContentHorizontalAlignment::Left, 10, 10},    // the margins leave 10 points
        {80, ContentHorizontalAlignment::Center, 32.5f, 15},
        {15, ContentHorizontalAlignment::Left, 10, 0},
    };
    for (const auto& c : cases) {
        auto b = Button::create(ButtonType::Custom, Rect(0, 0, c.width, 44));
        b->setTitle("Go");
        b->setTitleFont(Font::system(15));
        b->setContentHorizontalAlignment(c.alignment);
        b->setTitleEdgeInsets(EdgeInsets{0, 10, 0, 10});
        EXPECT_FLOAT_EQ(b->titleLabel()->frame().origin.x, c.x) << c.width;
        EXPECT_FLOAT_EQ(b->titleLabel()->frame().size.width, c.titleWidth) << c.width;
    }
}

}  // namespace
