// Two-level choice panels over a mask: a choice closes the mask first, then the owner hears it.
#include <gtest/gtest.h>

#include "tests/ui/driven_context_fixture.h"
#include "ui/pickers/filter_data_source.h"
#include "ui/pickers/left_right_picker_view.h"
#include "ui/masks/mask_view.h"

namespace {

// Three main rows with one, three and no sub rows in turn; the panel's title comes from
// getTitleLabelText.
class StarSource : public FilterDataSource, public LeftRightPickerViewDataSource {
public:
    StarSource()
        : FilterDataSource(-1, 1, {{"不限"}, {"五星", "四星", "三星"}, {}}, {"不限", "星级", "经济型"}, 2) {}
    std::string getTitleLabelText() override { return "星级/品牌/价格"; }
};

// Hears both the mask and the panel, in one order.
struct Owner : LeftRightPickerViewDelegate, MaskViewDelegate {
    // Records each choice as main/sub, with sub -1 when no sub row was picked.
    void selectMainIndexSubIndex(int main, int sub) override {
        heard.push_back("chose " + std::to_string(main) + "/" + std::to_string(sub));
    }
    void maskViewHide() override { heard.push_back("mask hidden"); }
    std::vector<std::string> heard;
};

class TwoLevelPickerTest : public DrivenContextTest {
protected:
    // Builds a new panel and mask on each call, with the owner as delegate of both, and settles so
    // the panel is on screen before any tap.
    void open() {
        panel = LeftRightPickerView::create<SelectStarLevelView>(owner, std::make_shared<StarSource>());
        mask = MaskView::initWithContentView(panel, 1, 0);
        mask->setDelegate(owner);
        mask->show();
        ui.settle();
    }
    // Row rects are in the table's coordinates, so they are converted into the window before their
    // centre is tapped.
    bool tapRow(kit::TableView& table, int row) {
        return ui.tap(table.convertRectTo(table.rectForRow({0, row}), nullptr).center());
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<SelectStarLevelView> panel;
    std::shared_ptr<MaskView> mask;
};

TEST_F(TwoLevelPickerTest, PanelIsAHeaderWithCancelOverThePicker) {
    open();
    // The panel is 320 by 270: a 45-high header with only a cancel button, over the picker in the
    // remaining 225.
    EXPECT_EQ(panel->frame().size, (kit::Size{320, 270}));
    EXPECT_EQ(panel->okCancelView()->frame(), (kit::Rect{0, 0, 320, 45}));
    EXPECT_TRUE(panel->okCancelView()->cancelButton());
    EXPECT_FALSE(panel->okCancelView()->okButton());
    EXPECT_TRUE(ui.findText("星级/品牌/价格"));
    EXPECT_EQ(panel->customPickerView()->frame(), (kit::Rect{0, 45, 320, 225}));
    EXPECT_EQ(panel->customPickerView()->internalMainIndex(), 1) << "opened on the committed row";
}

TEST_F(TwoLevelPickerTest, AChoiceClosesTheMaskBeforeTheOwnerHearsIt) {
    struct Case {
        int mainRow;
        int subRow;  // -1: none tapped
        std::vector<std::string> heard;
    };
    for (const Case& c : {
             // A main row with one sub row or none reports at once with sub -1; a row with several
             // sub rows only shows them, and the sub-row tap reports the pair.
             Case{0, -1, {"mask hidden", "chose 0/-1"}},  // one sub row: reported as none
             Case{2, -1, {"mask hidden", "chose 2/-1"}},  // no sub rows
             Case{1, 2, {"mask hidden", "chose 1/2"}},    // several: the sub row decides
         }) {
        owner->heard.clear();
        // The owner and the action log outlive the loop, so both are cleared for each case.
        actions->codes.clear();
        open();
        SCOPED_TRACE(c.mainRow);
        ASSERT_TRUE(tapRow(*panel->customPickerView()->mainTableView(), c.mainRow));
        if (c.subRow >= 0) {
            EXPECT_TRUE(owner->heard.empty()) << "a main row with several sub rows only shows them";
            ASSERT_TRUE(tapRow(*panel->customPickerView()->subTableView(), c.subRow));
        }
        EXPECT_EQ(owner->heard, c.heard);
        // Each choice records HIB exactly once, with or without a sub-row tap.
        EXPECT_EQ(actions->codes, std::vector<std::string>{"HIB"});
        EXPECT_FALSE(mask->isShowing());
    }
}

TEST_F(TwoLevelPickerTest, CancelClosesWithoutAChoice) {
    open();
    ASSERT_TRUE(ui.tap(*panel->okCancelView()->cancelButton()));
    EXPECT_EQ(owner->heard, std::vector<std::string>{"mask hidden"});
    // Cancel records HAH and then HIB; the mask still reports hiding, but no choice is reported.
    EXPECT_EQ(actions->codes, (std::vector<std::string>{"HAH", "HIB"}));
    EXPECT_FALSE(mask->isShowing());
}

TEST_F(TwoLevelPickerTest, APanelWithoutAMaskStillReports) {
    // Built with the owner but never placed in a mask, so no mask call and no action code can
    // follow.
    auto free = LeftRightPickerView::create<CreditCardPeriodOfValidityView>(owner, std::make_shared<StarSource>());
    ui.window().addSubview(free);
    ASSERT_TRUE(tapRow(*free->customPickerView()->mainTableView(), 0));
    EXPECT_EQ(owner->heard, std::vector<std::string>{"chose 0/-1"});
    // With no mask nothing is recorded, though the choice still reaches the owner.
    EXPECT_TRUE(actions->codes.empty());
}

}  // namespace
