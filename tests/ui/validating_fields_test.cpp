// Validating text fields: text rects, marks by validation state, tip placement, bordered field,
// layer borders.
#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/app/light_context.h"
#include "tests/support/ui_driver.h"
#include "ui/inputs/border_text_field_view.h"
#include "ui/lists/layer_border_delegate.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/inputs/text_field_tip_delegate_object.h"

namespace {

using testing_support::LightContext;
using testing_support::UiDriver;

// A form screen whose answers the test chooses; nothing set means "not answered".
class Form : public TextFieldTipDelegateProtocol {
public:
    // Returns the test's chosen answer; nullopt stands for a screen that gives none.
    std::optional<bool> textFieldTextIsValidate(kit::TextField&) override { return valid; }
    std::optional<std::string> getTipMessage(kit::TextField&) override { return message; }
    void textFieldDidChange(kit::TextField& f) override { changes.push_back(f.text()); }
    std::optional<bool> valid;
    std::optional<std::string> message;
    std::vector<std::string> changes;
};

class ValidatingFieldsTest : public ::testing::Test {
protected:
    // Builds the light context once per test and keeps a pointer into env, which owns it.
    ValidatingFieldsTest() { context = &env.make(); }
    UiDriver ui;
    LightContext env;
    KovraMapInit* context = nullptr;
};

TEST_F(ValidatingFieldsTest, TextRectsLeaveTheGapsAndTheLeftView) {
    struct Case {
        bool leftView;
        kit::TextFieldViewMode clear;
        kit::Rect text, editing;
    } cases[] = {
        {true, kit::TextFieldViewMode::WhileEditing, {30, 0, 165, 30}, {30, 0, 138, 30}},
        {true, kit::TextFieldViewMode::Never, {30, 0, 165, 30}, {30, 0, 170, 30}},
        {false, kit::TextFieldViewMode::Always, {10, 0, 185, 30}, {10, 0, 158, 30}},
    };
    // On a 200-wide field with leftGap 10 and rightGap 5, a 20-wide left view puts the text at 10
    // + 20 = 30, 200 - 30 - 5 = 165 wide. When the clear button can show while editing, the
    // editing rect loses 27: 165 - 27 = 138, or 185 - 27 = 158 without a left view; with Never it
    // runs to the right edge, 200 - 30 = 170.
    for (const Case& c : cases) {
        CustomTextField field(kit::Rect{0, 0, 200, 30});
        field.leftGap = 10;
        field.rightGap = 5;
        field.clearButtonMode = c.clear;
        if (c.leftView) field.setLeftView(std::make_shared<kit::View>(kit::Rect{0, 0, 20, 20}));
        EXPECT_EQ(field.textRect(field.bounds()), c.text);
        EXPECT_EQ(field.editingRect(field.bounds()), c.editing);
    }
}

TEST_F(ValidatingFieldsTest, MarksFollowTheScreensAnswers) {
    // The red colour and the cross picture come from the context's skin, so the expectations
    // follow whichever skin is loaded.
    kit::Color red = context->skin()->errorTipRedColor();
    auto wrong = context->skin()->getImage("wrongTipImage");
    ASSERT_TRUE(wrong);
    struct Case {
        const char* what;
        std::optional<bool> valid;
        std::optional<std::string> message;
        bool borderFlag, crossFlag;
        bool redBorder;
        std::string tip;  // empty: hidden
        bool cross;
    } cases[] = {
        {"not answered", std::nullopt, std::string("x"), true, true, false, "", false},
        {"valid", true, std::string("x"), true, true, false, "", false},
        {"invalid with message", false, std::string("格式错误"), true, true, true, "格式错误", false},
        {"invalid without message", false, std::nullopt, true, true, true, "", true},
        {"invalid, no flags", false, std::nullopt, false, false, false, "", false},
    };
    // Only an answered false gives marks, and only with the flags on: a message shows as the tip
    // with a red border, and no message gives the red border with the cross. Unanswered, valid and
    // flagless cases get none.
    for (const Case& c : cases) {
        auto form = std::make_shared<Form>();
        form->valid = c.valid;
        form->message = c.message;
        // The field's delegate is this wrapper object, which asks the form.
        auto object = std::make_shared<TextFieldTipDelegateObject>(form);
        auto field = TextField_Tip::create({10, 40, 200, 30});
        field->delegate = object;
        field->showRedBorderFlag = c.borderFlag;
        field->showRedCrossFlag = c.crossFlag;

        EXPECT_TRUE(field->endEditing()) << c.what;
        EXPECT_EQ(field->layer.borderColor, c.redBorder ? red : kit::Color::clear()) << c.what;
        EXPECT_EQ(field->tipLabel()->hidden, c.tip.empty()) << c.what;
        if (!c.tip.empty()) {
            EXPECT_EQ(field->tipLabel()->text, c.tip) << c.what;
        }
        EXPECT_EQ(field->crossView()->image, c.cross ? wrong : nullptr) << c.what;
        // The condition tests whether the optional holds a value, not what it holds: any answered
        // case, true or false, expects UnlessEditing, and only the unanswered one expects Never.
        EXPECT_EQ(field->rightViewMode,
                  c.valid ? kit::TextFieldViewMode::UnlessEditing : kit::TextFieldViewMode::Never)
            << c.what;
    }
}

TEST_F(ValidatingFieldsTest, EditingClearsTheMarksAndLeavingValidatesAgain) {
    auto form = std::make_shared<Form>();
    form->valid = false;
    form->message = "请填写姓名";
    auto object = std::make_shared<TextFieldTipDelegateObject>(form);
    auto field = TextField_Tip::create({10, 60, 200, 30});
    field->delegate = object;
    ui.window().addSubview(field);
    // setState applies the current answer without an editing round, so the invalid answer shows
    // its tip at once.
    field->setState();
    EXPECT_FALSE(field->tipLabel()->hidden);

    // Starting to edit hides the tip, clears the border and hides the right view, whatever the
    // answer.
    ASSERT_TRUE(ui.tap(*field));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->tipLabel()->hidden);
    EXPECT_EQ(field->layer.borderColor, kit::Color::clear());
    EXPECT_EQ(field->rightViewMode, kit::TextFieldViewMode::Never);
    ui.type("王");
    EXPECT_EQ(form->changes, std::vector<std::string>{"王"});
    // The screen does not answer return: the field keeps editing.
    EXPECT_FALSE(object->shouldReturn(*field).value());

    // The answer turns valid before editing ends, so the new check leaves no marks.
    form->valid = true;
    EXPECT_TRUE(field->endEditing());
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(field->tipLabel()->hidden);
    EXPECT_EQ(field->layer.borderColor, kit::Color::clear());
}

TEST_F(ValidatingFieldsTest, TipSitsRightAlignedAboveOrInsideTheField) {
    for (int position : {0, 1, 7}) {
        // Positions 0, 1 and 7 are tried; only 1 puts the tip inside the field.
        auto field = TextField_Tip::create({0, 0, 200, 40}, position);
        field->setTipLabelHiddenWithText(std::string("12345678"));
        kit::Label probe;
        probe.font = kit::Font::italicSystem(13);
        probe.text = "12345678";
        // The tip is as wide as the text in italic 13-point plus 6 and is right-aligned at 200 -
        // width. It is 20 high, at y 20 for position 1 and at -20, above the field, for the
        // others.
        float width = probe.sizeThatFits({}).width + 6;
        EXPECT_EQ(field->tipLabel()->frame(), (kit::Rect{200 - width, position == 1 ? 20.f : -20.f, width, 20}));
        EXPECT_FALSE(field->tipLabel()->hidden);
        // An empty text hides the tip.
        field->setTipLabelHiddenWithText(std::string());
        EXPECT_TRUE(field->tipLabel()->hidden);
    }
}

TEST_F(ValidatingFieldsTest, BorderedFieldTakesItsSetUpFromTheDataSource) {
    BorderTextFieldDataSourceImp source;
    source.textValue = "15400000000";
    source.placeHolderValue = "手机号";
    source.keyboardType = kit::KeyboardType::PhonePad;
    source.returnKey = kit::ReturnKeyType::Done;
    BorderTextFieldView view({0, 0, 300, 40}, {}, source, 5);
    const auto& field = view.textFieldTip();
    // Within the 300 by 40 view the field leaves 2 at each side, 3 at the top and 1 at the bottom.
    EXPECT_EQ(field->frame(), (kit::Rect{2, 3, 296, 36}));
    EXPECT_EQ(field->leftGap, 11);
    EXPECT_EQ(field->text(), "15400000000");
    EXPECT_EQ(field->placeholder, "手机号");
    EXPECT_EQ(field->keyboardType, kit::KeyboardType::PhonePad);
    EXPECT_EQ(field->returnKeyType, kit::ReturnKeyType::Done);
    EXPECT_EQ(field->tag, 5);
    // The view has two subviews and the field is the second, so it is drawn over the other one.
    ASSERT_EQ(view.subviews().size(), 2u);
    EXPECT_EQ(view.subviews()[1], field);
}

TEST_F(ValidatingFieldsTest, LayerBorderStrokesTheChosenSides) {
    LayerBorderDelegate border;
    border.borderWidth = 2;
    // Left, right and bottom are shown, so sidesShown counts three.
    border.showAllBorderExceptTop();
    EXPECT_EQ(border.sidesShown(), 3);
    // A 20 by 20 bitmap at scale 1, so pixels match points: (10, 0) lies on the top edge and (10,
    // 19) on the bottom.
    kit::ImageContext bitmap({20, 20}, 1);
    border.draw(bitmap.context(), {0, 0, 20, 20});
    auto image = bitmap.image();
    ASSERT_TRUE(image);
    // The alpha limits tell a stroked edge, above 0.9, from an empty one, below 0.1.
    EXPECT_LT(image->colorAt(10, 0).a, 0.1f) << "no top line";
    EXPECT_GT(image->colorAt(10, 19).a, 0.9f) << "bottom line";
    EXPECT_GT(image->colorAt(0, 10).a, 0.9f) << "left line";
    EXPECT_GT(image->colorAt(19, 10).a, 0.9f) << "right line";
    border.hideAllBorder();
    // hideAllBorder turns every side off.
    EXPECT_EQ(border.sidesShown(), 0);
}

}  // namespace
