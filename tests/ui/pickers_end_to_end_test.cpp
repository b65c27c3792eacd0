// The sample screen of pickers, banners, button rows and the phone caller, driven like a user on
// the virtual clock and photographed.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/ui/containers/navigation_controller.h"
#include "tests/support/picker_sample_screen.h"
#include "tests/ui/driven_context_fixture.h"
#include "ui/base/phone_caller.h"
#include "tests/support/source_paths.h"

namespace {

using testing_support::PickerSampleScreen;
using testing_support::SampleInputScreen;

class PickersEndToEndTest : public DrivenContextTest {
protected:
    void SetUp() override {
        DrivenContextTest::SetUp();
        std::filesystem::create_directories(testing_support::screenshotDir());
        context->phoneCaller()->urlOpener = opener;
        navigation = std::make_shared<kit::NavigationController>(std::make_shared<BaseViewController>());
        ui.setRoot(navigation);
        screen = std::make_shared<PickerSampleScreen>();
        navigation->pushViewController(screen, false);
        ui.advance(0.5);
    }
    void shoot(const std::string& name) { EXPECT_TRUE(ui.screenshot(std::string(testing_support::screenshotDir()) + "/" + name + ".png")) << name; }
    bool tapRow(kit::TableView& table, kit::IndexPath path) {
        return ui.tap(table.convertRectTo(table.rectForRow(path), nullptr).center());
    }

    std::shared_ptr<kit::RecordingUrlOpener> opener = std::make_shared<kit::RecordingUrlOpener>();
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<PickerSampleScreen> screen;
};

TEST_F(PickersEndToEndTest, AUserPicksADistrictByLetterDialsAnExtensionAndTypesAPlace) {
    // The banner turns by itself; the disabled button does nothing.
    ui.advance(4.5);
    EXPECT_EQ(screen->pagesShown, std::vector<int>{1});
    ui.tap(*screen->buttons()->labelImgViews()[PickerSampleScreen::kDisabled]);
    EXPECT_TRUE(screen->heard.empty());
    shoot("pickers_sample");

    // The district picker over its mask: 北京's 400 districts by letter, "Z" on the index bar.
    ASSERT_TRUE(ui.tap(*screen->buttons()->labelImgViews()[PickerSampleScreen::kPickDistrict]));
    ui.settle();
    auto picker = screen->picker()->customPickerView();
    ASSERT_TRUE(tapRow(*picker->mainTableView(), {0, 0}));
    ASSERT_TRUE(picker->isGrouped());
    EXPECT_EQ(picker->subTableView()->numberOfRows(27 - 1), 40) << "长 and 中 file under Z";
    auto letters = picker->indexView()->titles();
    ASSERT_EQ(letters.back(), "Z");
    kit::Rect z = picker->indexView()->letterRects().back();
    ASSERT_TRUE(ui.tap(picker->indexView()->convertRectTo(z, nullptr).center()));
    EXPECT_EQ(picker->indexViewClickNum, 1);
    shoot("pickers_district_z");
    ASSERT_TRUE(ui.tapText("长庄"));
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"mask hidden", "chose 0/1"}));
    ui.settle();
    EXPECT_FALSE(screen->mask()->superview());

    // Several numbers: a sheet; the extension is dialled after two pauses.
    ASSERT_TRUE(ui.tap(*screen->buttons()->labelImgViews()[PickerSampleScreen::kCall]));
    ASSERT_EQ(ui.sheets().size(), 1u);
    shoot("pickers_phone_sheet");
    ASSERT_TRUE(ui.tapSheetButton("010-06234567转8001"));
    EXPECT_EQ(opener->opened, std::vector<std::string>{"tel:010-06234567,,8001"});

    // The input screen takes typed text and is left by its cancel button.
    ASSERT_TRUE(ui.tap(*screen->buttons()->labelImgViews()[PickerSampleScreen::kInput]));
    ui.settle();
    auto input = std::dynamic_pointer_cast<SampleInputScreen>(navigation->topViewController());
    ASSERT_TRUE(input);
    ASSERT_TRUE(ui.type("中关村")) << "the field takes the keyboard when the screen appears";
    EXPECT_EQ(input->typed.back(), "中关村");
    shoot("pickers_input");
    ASSERT_TRUE(ui.tapText("取消"));
    ui.settle();
    EXPECT_EQ(navigation->topViewController(), screen);

    EXPECT_EQ(actions->codes, (std::vector<std::string>{"HIB", "ECA-010-06234567转8001", "TBH"}));
}

}  // namespace
