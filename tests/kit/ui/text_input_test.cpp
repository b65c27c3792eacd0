#include <gtest/gtest.h>

#include "kit/gfx/pango_text_measurer.h"
#include "kit/runloop/notification_center.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/controls/text_view.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

// Records the delegate flow and refuses changes that would make the text longer than a limit.
struct FieldLog : TextFieldDelegate {
    std::vector<std::string> log;
    size_t maxUnits = 100;
    std::optional<bool> shouldChangeCharacters(TextField& f, Range r, const std::string& s) override {
        log.push_back("should " + std::to_string(r.location) + "+" + std::to_string(r.length) + " \"" + s + "\"");
        return utf16Length(f.text()) - r.length + utf16Length(s) <= maxUnits;
    }
    void didBeginEditing(TextField&) override { log.push_back("begin"); }
    void didEndEditing(TextField&) override { log.push_back("end"); }
    std::optional<bool> shouldReturn(TextField&) override {
        log.push_back("return");
        return true;
    }
};

struct Fixture {
    UiDriver ui;
    std::shared_ptr<TextField> field = make<TextField>(Rect(10, 100, 200, 31));
    std::shared_ptr<FieldLog> d = std::make_shared<FieldLog>();
    Fixture() {
        field->delegate = d;
        field->addAction(ControlEventEditingChanged, [this](Control&) { d->log.push_back("changed " + field->text()); });
        ui.window().addSubview(field);
    }
};

TEST(TextInput, UserEditsRunShouldChangeThenApplyThenEditingChanged) {
    struct Case {
        const char* name;
        std::string start;
        size_t maxUnits;
        std::function<void(UiDriver&)> act;
        std::string text;
        std::vector<std::string> log;
    } cases[] = {
        {"type", "", 100, [](UiDriver& ui) { ui.type("a中"); }, "a中",
         {"should 0+0 \"a\"", "changed a", "should 1+0 \"中\"", "changed a中"}},
        {"refused", "ab", 2, [](UiDriver& ui) { ui.type("c"); }, "ab", {"should 2+0 \"c\""}},
        // A character outside the basic plane is two UTF-16 units and goes as one.
        {"backspace", "x😀", 100, [](UiDriver& ui) { ui.backspace(1); }, "x", {"should 1+2 \"\"", "changed x"}},
        {"backspace on empty", "", 100, [](UiDriver& ui) { ui.backspace(1); }, "", {}},
    };
    for (auto& c : cases) {
        Fixture f;
        f.field->setText(c.start);  // code-set text fires nothing
        f.d->maxUnits = c.maxUnits;
        ASSERT_TRUE(f.ui.tap(*f.field));
        ASSERT_TRUE(f.field->isEditing());
        f.d->log.clear();
        c.act(f.ui);
        EXPECT_EQ(f.field->text(), c.text) << c.name;
        EXPECT_EQ(f.d->log, c.log) << c.name;
    }
}

TEST(TextInput, TextSetByCodeFiresNothing) {
    Fixture f;
    int notified = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(TextField::kTextDidChangeNotification,
                                                                 [&](const Notification&) { ++notified; });
    f.field->setText("北京");
    f.ui.tap(*f.field);
    f.field->setText("上海");
    EXPECT_EQ(f.d->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(notified, 0);
    f.ui.type("!");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(f.field->text(), "上海!");
}

TEST(TextInput, FirstResponderMovesBetweenFieldsAndReturnEndsEditing) {
    Fixture f;
    auto other = make<TextField>(Rect(10, 200, 200, 31));
    f.ui.window().addSubview(other);
    f.ui.tap(*f.field);
    f.ui.tap(*other);
    EXPECT_FALSE(f.field->isEditing());
    EXPECT_TRUE(other->isEditing());
    EXPECT_EQ(f.ui.window().firstResponder(), other.get());
    EXPECT_EQ(f.d->log, (std::vector<std::string>{"begin", "end"}));
    f.ui.tap(*f.field);
    f.field->addAction(ControlEventEditingDidEndOnExit, [](Control&) {});
    f.ui.pressReturn();
    EXPECT_FALSE(f.field->isEditing());
    EXPECT_EQ(f.d->log.back(), "end");
    EXPECT_EQ(f.ui.window().firstResponder(), nullptr);
    // Secure fields show bullets, one per character.
    f.field->secureTextEntry = true;
    f.field->setText("密码1");
    EXPECT_EQ(f.field->displayText(), "\u2022\u2022\u2022");
}

TEST(TextInput, TextViewShowsItsPlaceholderUntilTyped) {
    UiDriver ui;
    struct ViewLog : TextViewDelegate {
        int changes = 0;
        void didChange(TextView&) override { ++changes; }
    };
    auto d = std::make_shared<ViewLog>();
    auto tv = make<TextView>(Rect(0, 100, 320, 100));
    tv->placeholder = "写点什么";
    tv->setTextViewDelegate(d);
    ui.window().addSubview(tv);
    EXPECT_TRUE(ui.tap(*tv));
    ui.type("ok");
    ui.pressReturn();
    EXPECT_EQ(tv->text(), "ok\n");
    EXPECT_EQ(d->changes, 3);
    tv->setText("");
    EXPECT_EQ(d->changes, 3);
}

// Whether a picture of the window shows the caret's blue anywhere in the rect (window points).
bool showsCaret(Window& window, const Rect& r) {
    auto shot = ViewRenderer::render(window, 1, true);
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            Color c = shot->colorAt(x, y);
            if (c.b > 0.9f && c.r < 0.1f && c.g > 0.4f && c.g < 0.6f) return true;
        }
    return false;
}

TEST(TextInput, CaretBlinksWhileEditingStandsStillWhileTypingAndStopsWithEditing) {
    Fixture f;
    const Rect fieldArea(10, 100, 200, 31);
    EXPECT_FALSE(RunLoop::main().nextTimerTime());
    EXPECT_FALSE(showsCaret(f.ui.window(), fieldArea));
    f.ui.tap(*f.field);
    EXPECT_TRUE(f.field->caretVisible());
    EXPECT_TRUE(showsCaret(f.ui.window(), fieldArea));
    f.ui.advance(0.5);
    EXPECT_FALSE(f.field->caretVisible());
    EXPECT_FALSE(showsCaret(f.ui.window(), fieldArea));
    f.ui.advance(0.5);
    EXPECT_TRUE(f.field->caretVisible());
    // Each keystroke shows it for a whole half second from that moment.
    f.ui.advance(0.3);
    f.ui.type("a");
    f.ui.advance(0.4);
    EXPECT_TRUE(f.field->caretVisible());
    f.ui.type("b");
    f.ui.advance(0.4);
    EXPECT_TRUE(f.field->caretVisible());
    f.ui.advance(0.1);
    EXPECT_FALSE(f.field->caretVisible());
    // Nothing edits: nothing ticks, so an idle window has nothing to draw.
    f.field->resignFirstResponder();
    EXPECT_FALSE(RunLoop::main().nextTimerTime());
    EXPECT_FALSE(showsCaret(f.ui.window(), fieldArea));
    // Nor does a field taken off the window while editing.
    f.ui.tap(*f.field);
    f.field->removeFromSuperview();
    f.ui.advance(0.5);
    EXPECT_FALSE(RunLoop::main().nextTimerTime());
    // Back on the window, still editing: it blinks again.
    f.ui.window().addSubview(f.field);
    EXPECT_TRUE(f.field->caretVisible());
    f.ui.advance(0.5);
    EXPECT_FALSE(f.field->caretVisible());
}

TEST(TextInput, OneLineFieldKeepsTheCaretInViewAndAClickPlacesIt) {
    Fixture f;
    f.field->font = Font::system(15);
    f.ui.tap(*f.field);
    // The caret stands after the text.
    f.ui.type("abc");
    TextMeasurer& m = PangoTextMeasurer::shared();
    EXPECT_NEAR(f.field->caretRect().minX(), m.width("abc", f.field->font), 0.5);
    // Typed past the field's width, the text moves left: the caret stays at the right edge and each
    // keystroke changes what the field shows.
    const Rect fieldArea(10, 100, 200, 31);
    std::shared_ptr<Image> before;
    for (int i = 0; i < 8; ++i) f.ui.type("0123456789");
    for (char c : std::string("xyz")) {
        auto shot = ViewRenderer::render(f.ui.window(), 1, true);
        f.ui.type(std::string(1, c));
        Rect caret = f.field->caretRect();
        EXPECT_LE(caret.maxX(), 200.01f);
        EXPECT_GT(caret.minX(), 180);
        auto after = ViewRenderer::render(f.ui.window(), 1, true);
        int changed = 0;
        for (int y = 100; y < 131; ++y)
            for (int x = 10; x < 210; ++x) changed += shot->colorAt(x, y) != after->colorAt(x, y);
        EXPECT_GT(changed, 20) << c;
    }
    // Home brings the start back into view; End the end.
    moveCaret(*f.field, CaretMove::Home);
    EXPECT_NEAR(f.field->caretRect().minX(), 0, 0.01);
    moveCaret(*f.field, CaretMove::End);
    EXPECT_GT(f.field->caretRect().minX(), 180);

    // A click inside the text puts the caret in the nearest gap between characters.
    f.field->setText("abcdef");
    const float gap = m.width("abc", f.field->font);
    f.ui.tap(Point{10 + gap + 1, 115});
    EXPECT_EQ(f.field->selectedRange().location, 3u);
    f.ui.type("X");
    EXPECT_EQ(f.field->text(), "abcXdef");
    f.ui.tap(Point{205, 115});
    EXPECT_EQ(f.field->selectedRange().location, 7u);
    f.ui.tap(Point{11, 115});
    EXPECT_EQ(f.field->selectedRange().location, 0u);
}

TEST(TextInput, TextViewScrollsToItsCaretAndAClickPlacesIt) {
    UiDriver ui;
    Application::shared().setTextMeasurer(std::make_shared<PangoTextMeasurer>());
    auto tv = make<TextView>(Rect(0, 100, 200, 80));
    ui.window().addSubview(tv);
    ui.tap(*tv);
    for (int i = 0; i < 12; ++i) {
        ui.type("line " + std::to_string(i));
        ui.pressReturn();
    }
    ui.type("last");
    // The caret's line is in view at the bottom, and the caret shows there.
    Rect caret = tv->caretRect();
    Point offset = tv->contentOffset();
    EXPECT_GT(offset.y, 100);
    EXPECT_GE(caret.minY(), offset.y);
    EXPECT_LE(caret.maxY(), offset.y + 80);
    EXPECT_TRUE(showsCaret(ui.window(), Rect(0, 100, 200, 80)));
    // Home goes to the start of the text, which scrolls back into view.
    moveCaret(*tv, CaretMove::Home);
    EXPECT_EQ(tv->contentOffset().y, 0);
    EXPECT_NEAR(tv->caretRect().minX(), TextView::kInset, 0.01);
    // A click on the second line, after its third character.
    const float lineHeight = PangoTextMeasurer::shared().lineHeight(tv->font);
    const float x = TextView::kInset + PangoTextMeasurer::shared().width("lin", tv->font) + 1;
    ui.tap(Point{x, 100 + TextView::kInset + lineHeight * 1.5f});
    EXPECT_EQ(tv->selectedRange().location, utf16Length("line 0\n") + 3);
    ui.type("X");
    EXPECT_EQ(tv->text().substr(7, 6), "linXe ");
}

}  // namespace
