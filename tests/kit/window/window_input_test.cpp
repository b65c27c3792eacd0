#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_bar.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/navigation_item.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_field.h"
#include "kit/window/window_input.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;
using Kind = InputEvent::Kind;
using Lines = std::vector<std::string>;

namespace {

// A view that takes several fingers, as the map does, and keeps what reached it.
struct TwoFingerView : View {
    explicit TwoFingerView(const Rect& r) : View(r) { multipleTouchEnabled = true; }
    void touchesBegan(const TouchSet& t) override { seen += t.size(); }
    void touchesMoved(const TouchSet& t) override { seen += t.size(); }
    void touchesEnded(const TouchSet& t) override { seen += t.size(); }
    size_t seen = 0;
};

// A phone screen: a navigation bar with a back button, the map, a list and a text field.
struct Desk {
    UiDriver ui{DeviceProfile{{320, 568}, 2}};
    std::shared_ptr<NavigationBar> bar = make<NavigationBar>(Rect(0, 20, 320, 44));
    std::shared_ptr<TwoFingerView> map = make<TwoFingerView>(Rect(0, 64, 320, 300));
    std::shared_ptr<ScrollView> list = make<ScrollView>(Rect(0, 364, 320, 160));
    std::shared_ptr<TextField> field = make<TextField>(Rect(10, 530, 300, 30));
    WindowInput input{[this] { return ui.now(); }};
    int backs = 0;

    Desk() {
        const std::string backTitle = "返回";
        bar->showItem(std::make_shared<NavigationItem>(), &backTitle, [this] { ++backs; });
        list->setContentSize({320, 1000});
        for (auto& v : std::vector<ViewPtr>{bar, map, list, field}) ui.window().addSubview(v);
        ui.window().layoutIfNeeded();
        input.keepLog = true;
    }
    Lines run(const std::vector<InputEvent>& events) {
        input.log.clear();
        for (const auto& e : events) {
            input.handle(ui.window(), e);
            // A person's events come a loop turn apart at least.
            kit::RunLoop::main().runUntilIdle();
        }
        EXPECT_FALSE(input.isPinching());
        return input.log;
    }
};

InputEvent down(float x, float y, bool ctrl = false) { return InputEvent::button(Kind::ButtonDown, {x, y}, ctrl); }
InputEvent move(float x, float y) { return InputEvent::button(Kind::Motion, {x, y}); }
InputEvent up(float x, float y) { return InputEvent::button(Kind::ButtonUp, {x, y}); }

}  // namespace

TEST(WindowInput, PointerAndWheelBecomeTouchesAndScrolls) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        Lines expected;  // the whole log, or its first lines when `prefix`
        bool prefix = false;
        size_t lines = 0;  // the log's length when only its start is given
    } cases[] = {
        {"click is one touch", {down(100, 300), up(100, 300)}, {"touch 1 began 100,300", "touch 1 ended 100,300"}},
        {"drag moves the touch; a repeated point and a move without the button do nothing",
         {move(5, 5), down(100, 300), move(120, 310), move(120, 310), up(130, 320), move(140, 330)},
         {"touch 1 began 100,300", "touch 1 moved 120,310", "touch 1 ended 130,320"}},
        {"a release without a press is ignored", {up(10, 10)}, {}},
        {"wheel away over the map pinches open around the pointer",
         {InputEvent::scroll({160, 200}, 1)},
         {"touch 11 began 100,200", "touch 12 began 220,200"}, true, 12},
        {"wheel towards over the map pinches shut from wide apart",
         {InputEvent::scroll({160, 200}, -1)},
         {"touch 11 began 40,200", "touch 12 began 280,200"}, true, 12},
        {"without room across, the fingers lie along the map's height",
         {InputEvent::scroll({100, 200}, 1)},
         {"touch 11 began 100,140", "touch 12 began 100,260"}, true, 12},
        {"in a corner the fingers move onto the map",
         {InputEvent::scroll({10, 70}, 1)},
         {"touch 11 began 61,70", "touch 12 began 181,70"}, true, 12},
        {"wheel towards over a list scrolls it down", {InputEvent::scroll({100, 400}, -1)}, {"scroll ScrollView 0,40"}},
        {"wheel away at the top of a list does nothing", {InputEvent::scroll({100, 400}, 1)}, {}},
        {"wheel over nothing scrollable does nothing", {InputEvent::scroll({100, 40}, 1)}, {}},
        {"ctrl+drag on the map turns two fingers about the press",
         {down(100, 200, true), move(100 + 50, 200), up(100 + 50, 200)},
         {"touch 11 began 40,200", "touch 12 began 160,200", "touch 11 moved 47.3,171.2",
          "touch 12 moved 152.7,228.8", "touch 11 ended 47.3,171.2", "touch 12 ended 152.7,228.8"}},
        {"ctrl+click off the map is a plain touch", {down(100, 400, true), up(100, 400)},
         {"touch 1 began 100,400", "touch 1 ended 100,400"}},
        {"no wheel while the button is down", {down(100, 200), InputEvent::scroll({100, 200}, 1), up(100, 200)},
         {"touch 1 began 100,200", "touch 1 ended 100,200"}},
    };
    for (const auto& c : cases) {
        Desk d;
        Lines log = d.run(c.events);
        if (c.prefix) {
            ASSERT_EQ(log.size(), c.lines) << c.name;
            log.resize(c.expected.size());
        }
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_FALSE(d.input.isPressed()) << c.name;
        EXPECT_FALSE(d.ui.window().hasActiveTouches()) << c.name;
    }
}

TEST(WindowInput, WheelPinchSpreadsByNotchesAndReachesTheMap) {
    // The second finger's last place: a notch out ends where a notch in starts.
    for (auto [notches, last] : {std::pair{1.0f, "touch 12 ended 280,200"}, {-1.0f, "touch 12 ended 220,200"},
                                 {0.5f, "touch 12 ended 244.9,200"}}) {
        Desk d;
        Lines log = d.run({InputEvent::scroll({160, 200}, notches)});
        EXPECT_EQ(log.back(), last) << notches;
        EXPECT_EQ(d.map->seen, 12u) << notches;
    }
}

// The map takes a pinch only from fingers at least 100 points apart, and zooms by the ratio of
// their distances about their middle: a notch either way is a doubling or halving, about the
// pointer wherever the fingers have room around it.
TEST(WindowInput, WheelPinchFingersStayApartAndCentredOnThePointer) {
    struct Case {
        Point pointer;
        Point middle;  // where the fingers centre
    } cases[] = {
        {{160, 200}, {160, 200}},  // across
        {{10, 200}, {10, 200}},    // down, by the left edge
        {{100, 160}, {100, 160}},  // diagonally, nearer the top-left corner
        {{10, 70}, {121, 70}},     // in a corner: moved onto the map along the roomiest line
        {{315, 360}, {234.1f, 278.1f}},  // in the other corner: moved in along the diagonal
    };
    for (const auto& c : cases) {
        for (float notches : {1.0f, -1.0f}) {
            Desk d;
            const Lines log = d.run({InputEvent::scroll(c.pointer, notches)});
            ASSERT_EQ(log.size(), 12u);
            std::vector<float> distances;
            for (size_t i = 0; i + 1 < log.size(); i += 2) {
                Point a, b;
                ASSERT_EQ(std::sscanf(log[i].c_str(), "touch 11 %*s %f,%f", &a.x, &a.y), 2) << log[i];
                ASSERT_EQ(std::sscanf(log[i + 1].c_str(), "touch 12 %*s %f,%f", &b.x, &b.y), 2) << log[i + 1];
                EXPECT_TRUE(d.map->frame().contains(a) && d.map->frame().contains(b)) << log[i];
                EXPECT_NEAR((a.x + b.x) / 2, c.middle.x, 0.1) << log[i];
                EXPECT_NEAR((a.y + b.y) / 2, c.middle.y, 0.1) << log[i];
                distances.push_back(std::hypot(b.x - a.x, b.y - a.y));
            }
            EXPECT_GE(*std::min_element(distances.begin(), distances.end()), 119.9f) << c.pointer.x;
            EXPECT_NEAR(distances.back() / distances.front(), std::pow(2.0f, notches), 0.01) << c.pointer.x;
        }
    }
}

TEST(WindowInput, SeveralNotchesAtOnceAreAPinchEach) {
    Desk d;
    const Lines log = d.run({InputEvent::scroll({160, 200}, -2)});
    ASSERT_EQ(log.size(), 24u);
    EXPECT_EQ(log[0], "touch 11 began 40,200");
    EXPECT_EQ(log[11], "touch 12 ended 220,200");
    EXPECT_EQ(log[12], "touch 11 began 40,200");
}

TEST(WindowInput, NotchesDuringAPinchMakeTheNextOneAndThePinchTakesLoopTurns) {
    Desk d;
    d.input.handle(d.ui.window(), InputEvent::scroll({160, 200}, 1));
    // The fingers went down; they move one loop turn at a time.
    EXPECT_EQ(d.input.log.size(), 2u);
    EXPECT_TRUE(d.input.isPinching());
    // More notches and a press wait for the fingers to lift.
    d.input.handle(d.ui.window(), InputEvent::scroll({160, 200}, 0.5f));
    d.input.handle(d.ui.window(), InputEvent::scroll({160, 200}, 0.5f));
    EXPECT_FALSE(d.input.handle(d.ui.window(), down(100, 100)));
    kit::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(d.input.isPinching());
    ASSERT_EQ(d.input.log.size(), 24u);
    EXPECT_EQ(d.input.log[11], "touch 12 ended 280,200");
    EXPECT_EQ(d.input.log[23], "touch 12 ended 280,200");
    EXPECT_FALSE(d.ui.window().hasActiveTouches());
}

TEST(WindowInput, KeysEditTheFirstResponder) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<InputEvent> events;
        std::string text;
        std::string marked;
    } cases[] = {
        {"typing inserts at the caret", "", {InputEvent::typed("美食")}, "美食", ""},
        {"backspace deletes before the caret", "美食", {InputEvent::press(InputKey::Backspace)}, "美", ""},
        {"left then delete removes the last character", "美食街",
         {InputEvent::press(InputKey::Left), InputEvent::press(InputKey::Delete)}, "美食", ""},
        {"home then typing goes to the front", "食", {InputEvent::press(InputKey::Home), InputEvent::typed("美")},
         "美食", ""},
        {"up and down go to the ends", "ab",
         {InputEvent::press(InputKey::Up), InputEvent::typed("<"), InputEvent::press(InputKey::Down),
          InputEvent::typed(">")},
         "<ab>", ""},
        {"right past the end stays at the end", "a",
         {InputEvent::press(InputKey::Right), InputEvent::press(InputKey::Right), InputEvent::typed("b")}, "ab", ""},
        {"delete at the end does nothing", "a", {InputEvent::press(InputKey::Delete)}, "a", ""},
        // Characters outside the basic plane move and go as one.
        {"a pair is one character", "x😀y",
         {InputEvent::press(InputKey::Left), InputEvent::press(InputKey::Left), InputEvent::press(InputKey::Delete)},
         "xy", ""},
        {"composition shows as marked text, not as text", "美", {InputEvent::typed("shi", Kind::Composition)}, "美",
         "shi"},
        {"while composing, keys belong to the input method", "美",
         {InputEvent::typed("sh", Kind::Composition), InputEvent::press(InputKey::Backspace)}, "美", "sh"},
        {"the committed text replaces the composition", "美",
         {InputEvent::typed("shi", Kind::Composition), InputEvent::typed("食")}, "美食", ""},
        {"an ended composition leaves nothing", "美",
         {InputEvent::typed("shi", Kind::Composition), InputEvent::typed("", Kind::Composition)}, "美", ""},
    };
    for (const auto& c : cases) {
        Desk d;
        d.field->setText(c.start);
        ASSERT_TRUE(d.ui.tap(*d.field)) << c.name;
        d.field->setSelectedRange(Range{utf16Length(c.start), 0});
        d.run(c.events);
        EXPECT_EQ(d.field->text(), c.text) << c.name;
        EXPECT_EQ(d.field->markedText(), c.marked) << c.name;
    }
}

TEST(WindowInput, ReturnGoesToTheFieldAndTypingNeedsAResponder) {
    Desk d;
    int returns = 0;
    d.field->addAction(ControlEventEditingDidEndOnExit, [&](Control&) { ++returns; });
    EXPECT_EQ(d.run({InputEvent::typed("a"), InputEvent::press(InputKey::Backspace)}), Lines{});
    ASSERT_TRUE(d.ui.tap(*d.field));
    EXPECT_EQ(d.run({InputEvent::typed("a"), InputEvent::press(InputKey::Return)}), (Lines{"insert a", "return"}));
    EXPECT_EQ(returns, 1);
}

TEST(WindowInput, EscapeIsTheBackButtonUnlessSomethingCoversIt) {
    Desk d;
    EXPECT_EQ(d.run({InputEvent::press(InputKey::Escape)}), Lines{"back"});
    EXPECT_EQ(d.backs, 1);

    // An alert: Escape is its cancel button; without one the alert waits for a choice.
    struct Answers : AlertViewDelegate {
        std::vector<int> taps;
        void alertViewClickedButtonAtIndex(AlertView&, int index) override { taps.push_back(index); }
    };
    auto answers = std::make_shared<Answers>();
    const std::string cancel = "取消";
    auto alert = AlertView::create("标题", "消息", answers, &cancel, {"确定"});
    alert->show();
    EXPECT_EQ(d.run({InputEvent::press(InputKey::Escape)}), Lines{"escape AlertView"});
    d.ui.settle();
    EXPECT_EQ(answers->taps, std::vector<int>{0});
    EXPECT_TRUE(Application::shared().visibleAlerts().empty());
    auto choice = AlertView::create("标题", "消息", answers, nullptr, {"确定"});
    choice->show();
    EXPECT_EQ(d.run({InputEvent::press(InputKey::Escape)}), Lines{"escape AlertView"});
    EXPECT_EQ(Application::shared().visibleAlerts().size(), 1u);
    d.ui.tapAlertButton("确定");
    d.ui.settle();
    EXPECT_EQ(d.backs, 1);

    // An overlay over the screen (a picker's mask, a rename box), hosted in the window or in a
    // view over the screens, closes first; then Escape goes back.
    struct Overlay : View {
        using View::View;
        bool dismissByEscape() override {
            removeFromSuperview();
            return true;
        }
    };
    auto overlay = make<Overlay>(Rect(0, 0, 320, 568));
    overlay->addSubview(make<View>(Rect(20, 200, 280, 100)));
    auto host = make<View>(Rect(0, 0, 320, 568));
    d.ui.window().addSubview(host);
    host->addSubview(overlay);
    EXPECT_EQ(d.run({InputEvent::press(InputKey::Escape)}), Lines{"escape View"});
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_EQ(d.run({InputEvent::press(InputKey::Escape)}), Lines{"back"});
    EXPECT_EQ(d.backs, 2);

    // A screen without a back button: Escape does nothing.
    d.bar->showItem(std::make_shared<NavigationItem>(), nullptr, {});
    EXPECT_EQ(d.run({InputEvent::press(InputKey::Escape)}), Lines{});
    EXPECT_EQ(d.backs, 2);
}

// The screens' back buttons ignore presses while the stack slides (a press then would pop a
// screen not yet shown). Escape pressed as a screen comes in or goes waits until the stack rests,
// once for each press; an overlay shown meanwhile closes first.
TEST(WindowInput, EscapeWhileTheScreensSlideGoesBackOnceTheyRest) {
    UiDriver ui{DeviceProfile{{320, 568}, 2}};
    auto stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    ui.setRoot(stack);
    auto screen = [&] {
        auto c = std::make_shared<ViewController>();
        auto button = Button::create(ButtonType::Custom, Rect(0, 0, 50, 30));
        button->addAction(ControlEventTouchUpInside, [s = std::weak_ptr<NavigationController>(
                                                          stack)](Control&) {
            if (auto nav = s.lock(); nav && !nav->isTransitioning()) nav->popViewController(true);
        });
        c->navigationItem().setLeftBarButtonItem(BarButtonItem::withCustomView(button));
        return c;
    };
    for (int i = 0; i < 3; ++i) stack->pushViewController(screen(), false);
    ui.settle();
    WindowInput input{[&] { return ui.now(); }};
    input.keepLog = true;
    auto escape = [&] { input.handle(ui.window(), InputEvent::press(InputKey::Escape)); };

    // Pressed at once after a push, twice: the stack rests, then goes back two screens.
    stack->pushViewController(screen(), true);
    escape();
    escape();
    EXPECT_EQ(stack->viewControllers().size(), 5u);
    ui.settle();
    EXPECT_EQ(stack->viewControllers().size(), 3u);
    EXPECT_EQ(input.log, (Lines{"back held", "back held", "back", "back"}));
    EXPECT_EQ(input.heldBacks(), 0);

    // Pressed during a pop, with an alert coming up: the alert's cancel button takes it.
    input.log.clear();
    stack->popViewController(true);
    const std::string cancel = "取消";
    auto alert = AlertView::create("标题", "消息", std::weak_ptr<AlertViewDelegate>(), &cancel, {"确定"});
    alert->show();
    escape();
    ui.settle();
    EXPECT_EQ(input.log, (Lines{"back held", "escape AlertView"}));
    EXPECT_TRUE(Application::shared().visibleAlerts().empty());
    EXPECT_EQ(stack->viewControllers().size(), 2u);

    // A tap after it: the person moved on, and what the tap opened stays.
    input.log.clear();
    stack->pushViewController(screen(), true);
    escape();
    input.handle(ui.window(), down(160, 300));
    input.handle(ui.window(), up(160, 300));
    ui.settle();
    EXPECT_EQ(input.log, (Lines{"back held", "held back dropped", "touch 1 began 160,300", "touch 1 ended 160,300"}));
    EXPECT_EQ(stack->viewControllers().size(), 3u);

    // At rest Escape acts at once.
    input.log.clear();
    escape();
    EXPECT_EQ(input.log, Lines{"back"});
    ui.settle();
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

// A field told to edit before it is on screen (a rename box filled, then shown) takes the
// keyboard as it appears, and a tap on it makes it the window's field again.
TEST(WindowInput, AFieldThatBeganEditingOffScreenTakesTypingWhenShown) {
    Desk d;
    auto box = make<View>(Rect(0, 100, 320, 100));
    auto field = make<TextField>(Rect(10, 10, 300, 30));
    box->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    d.ui.window().addSubview(box);
    EXPECT_EQ(d.ui.window().firstResponder(), field.get());
    EXPECT_EQ(d.run({InputEvent::typed("家")}), Lines{"insert 家"});

    // The window lost it while it still edits: a tap gives it back.
    d.ui.window().setFirstResponder(nullptr);
    ASSERT_TRUE(field->isEditing());
    ASSERT_TRUE(d.ui.tap(*field));
    EXPECT_EQ(d.ui.window().firstResponder(), field.get());
    EXPECT_EQ(d.run({InputEvent::typed("园")}), Lines{"insert 园"});
    EXPECT_EQ(field->text(), "家园");
}
