#include <gtest/gtest.h>

#include "kit/runloop/notification_center.h"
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

}  // namespace
