// The skinned search bar's wrong-entry mark, and the header bar of choice panels.
#include <gtest/gtest.h>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/ui/driven_context_fixture.h"
#include "ui/inputs/custom_search_bar.h"
#include "ui/masks/ok_cancel_view.h"

namespace {

// Builds on DrivenContextTest, so each test here starts with that fixture's context already set
// up; it adds no members of its own.
class SearchBarAndHeaderTest : public DrivenContextTest {};

TEST_F(SearchBarAndHeaderTest, TheWrongEntryMarkShowsOnlyWhenAskedAndNotWhileEditing) {
    // Each position value builds its own bar, and every expectation is the same for all three, so
    // the position changes neither the cross, the clear button nor the missing left view.
    for (int position : {0, 1, 7}) {
        CustomSearchBar bar({0, 0, 320, 44}, position);
        kit::TextField& field = *bar.textFieldView();
        auto* cross = dynamic_cast<kit::ImageView*>(field.rightView().get());
        ASSERT_TRUE(cross);
        EXPECT_EQ(cross->frame().size, (kit::Size{30, 30}));
        EXPECT_FALSE(field.leftView()) << "no magnifier";
        EXPECT_EQ(field.clearButtonMode, kit::TextFieldViewMode::WhileEditing);
        EXPECT_EQ(field.rightViewMode, kit::TextFieldViewMode::Never);
        // Passing false shows the mark: the right view becomes UnlessEditing, so the cross is
        // hidden while the field is edited, and the cross gets its picture.
        bar.hideRightCrossView(false);
        EXPECT_EQ(field.rightViewMode, kit::TextFieldViewMode::UnlessEditing);
        EXPECT_TRUE(cross->image);
        // Passing true hides the right view and also drops the picture, so a hidden cross holds no
        // image.
        bar.hideRightCrossView(true);
        EXPECT_EQ(field.rightViewMode, kit::TextFieldViewMode::Never);
        EXPECT_FALSE(cross->image);
    }
    CustomSearchBar bare({0, 0, 320, 44});
    // With the text field removed, hideRightCrossView has no field to work on and must cope with
    // that.
    bare.setTextFieldView(nullptr);
    bare.hideRightCrossView(false);  // nothing to mark, nothing happens
}

TEST_F(SearchBarAndHeaderTest, TheTextKeepsClearOfTheFieldsRoundedEdges) {
    // The odd size 299 by 45 checks that the gap holds on a frame that is not a round number.
    CustomSearchBar bar({0, 0, 299, 45});
    kit::TextField& field = *bar.textFieldView();
    field.setText("大熊猫");
    // Both the typed-text rect and the placeholder rect must keep kTextGap clear on each side.
    for (const kit::Rect& text : {field.textRect(field.bounds()), field.placeholderRect(field.bounds())}) {
        EXPECT_GE(text.minX(), CustomSearchBar::kTextGap);
        EXPECT_LE(text.maxX(), field.bounds().size.width - CustomSearchBar::kTextGap);
    }
}

TEST_F(SearchBarAndHeaderTest, HeaderBarButtonsByType) {
    struct Taps : OkCancelViewDelegate {
        void OkCancelViewCancelButtonClicked(kit::Button&) override { heard.push_back("cancel"); }
        void okCancelViewOkButtonClicked(kit::Button&) override { heard.push_back("ok"); }
        std::vector<std::string> heard;
    };
    auto taps = std::make_shared<Taps>();
    struct Case {
        int type;
        bool cancel, ok;
    };
    // The type picks the buttons: 0 gives both, 1 cancel only, 2 ok only, and 5 gives neither; the
    // title is laid out the same way in every case.
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}, Case{5, false, false}}) {
        auto title = kit::make<kit::Label>();
        title->text = "选择信用卡有效期";
        auto bar = kit::make<OkCancelView>(kit::Rect(0, 0, 320, 45), taps, title, c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(bar->cancelButton() != nullptr, c.cancel);
        EXPECT_EQ(bar->okButton() != nullptr, c.ok);
        EXPECT_EQ(title->superview(), bar.get());
        // The title is as wide as its one-line text plus 3 and is centred on 160, the middle of
        // the 320-wide bar.
        EXPECT_EQ(title->frame().size.width, title->sizeThatFits({1e6f, 45}).width + 3);
        EXPECT_FLOAT_EQ(title->frame().midX(), 160);
        if (c.cancel) {
            // Cancel starts 8 in from the left edge, and ok ends 8 in from the right, at 320 - 8 =
            // 312.
            EXPECT_EQ(bar->cancelButton()->frame().minX(), 8);
            bar->cancelButton()->sendActions(kit::ControlEventTouchUpInside);
        }
        if (c.ok) {
            EXPECT_EQ(bar->okButton()->frame().maxX(), 312);
            bar->okButton()->sendActions(kit::ControlEventTouchUpInside);
        }
    }
    // One delegate serves all four cases, so the list spans them: type 0 gives cancel then ok,
    // type 1 cancel, type 2 ok, and type 5 nothing.
    EXPECT_EQ(taps->heard, (std::vector<std::string>{"cancel", "ok", "cancel", "ok"}));
}

}  // namespace
