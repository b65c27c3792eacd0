// Dialling from the screens: one number at once, several from a sheet, the log codes and the alert.
#include <gtest/gtest.h>

#include "kit/ui/containers/action_sheet.h"
#include "tests/ui/driven_context_fixture.h"
#include "ui/base/phone_caller.h"

namespace {

class PhoneCallerTest : public DrivenContextTest {
protected:
    // Replacing the caller's URL opener with a recording one captures every dial as a "tel:" URL
    // instead of opening it.
    void SetUp() override {
        DrivenContextTest::SetUp();
        caller = context->phoneCaller();
        caller->urlOpener = opener;
    }
    // Only sheets still alive are counted; expired weak entries in the context's list are skipped.
    size_t listedSheets() {
        size_t n = 0;
        for (auto& w : context->actionSheetArray()) n += w.lock() ? 1 : 0;
        return n;
    }

    std::shared_ptr<PhoneCaller> caller;
    std::shared_ptr<kit::RecordingUrlOpener> opener = std::make_shared<kit::RecordingUrlOpener>();
};

TEST_F(PhoneCallerTest, NumbersWithoutASheetAreDialledAtOnceOrRefused) {
    struct Case {
        std::vector<std::string> numbers;
        std::vector<std::string> opened;
        bool alert;
    };
    // Traced cases: an empty list does nothing. A single number is opened at once with "tel:" in
    // front, and "转" becomes ",," (two pauses). The characters + ( ) . ; # * pass unchanged. A
    // space, a slash or Chinese text refuses the number and raises the SIM alert instead.
    for (const Case& c : {
             Case{{}, {}, false},
             Case{{"010-06234567"}, {"tel:010-06234567"}, false},
             Case{{"010-06234567转123"}, {"tel:010-06234567,,123"}, false},
             Case{{"+86(10)6234.5678;9#*"}, {"tel:+86(10)6234.5678;9#*"}, false},
             Case{{"010 62345678"}, {}, true},
             Case{{"010-6234/5678"}, {}, true},
             Case{{"电话"}, {}, true},
         }) {
        opener->opened.clear();
        caller->showCallerWithPhoneNumbers(c.numbers, {});
        EXPECT_EQ(opener->opened, c.opened) << (c.numbers.empty() ? "" : c.numbers[0]);
        EXPECT_TRUE(ui.sheets().empty());
        ASSERT_EQ(ui.alerts().size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(ui.alerts()[0]->title(), "请确认已插入SIM卡");
            ui.tapAlertButton("确定");
        }
    }
    // Direct dials and refusals record no action code; codes come only from sheet choices.
    EXPECT_TRUE(actions->codes.empty());
}

TEST_F(PhoneCallerTest, ADeviceThatCannotCallShowsTheAlert) {
    // Dropping "tel" from the schemes the opener handles makes the device unable to call, and the
    // same alert appears.
    opener->handledSchemes.erase("tel");
    caller->showCallerWithPhoneNumber("110", {});
    EXPECT_TRUE(opener->opened.empty());
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0]->buttonTitleAtIndex(0), "确定");
}

TEST_F(PhoneCallerTest, SevenNumbersOfferFiveAndCancelAndThePickIsLogged) {
    std::vector<std::string> numbers{"1001", "1002", "1003", "1004", "1005", "1006", "1007"};
    caller->showCallerWithPhoneNumbers(numbers, {});
    auto sheets = ui.sheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "拨打电话");
    // Of the seven numbers only the first five are offered, followed by cancel, for six buttons in
    // all.
    ASSERT_EQ(sheets[0]->numberOfButtons(), 6);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(4), "1005");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(5), "取消");
    EXPECT_EQ(listedSheets(), 1u);
    ASSERT_TRUE(ui.tapSheetButton(4));
    EXPECT_EQ(opener->opened, std::vector<std::string>{"tel:1005"});
    // Choosing a button takes the sheet out of the context's list.
    EXPECT_EQ(listedSheets(), 0u);

    caller->showCallerWithTitle("总机", "010-1234转5", {});
    ASSERT_EQ(ui.sheets().size(), 1u);
    // A call with a title always goes through a sheet, even with one number. Cancelling records
    // "ECB", while a pick records "ECA-" followed by the number.
    EXPECT_EQ(ui.sheets()[0]->numberOfButtons(), 2) << "one number in a sheet with cancel";
    ASSERT_TRUE(ui.tapSheetButton("取消"));
    EXPECT_EQ(opener->opened.size(), 1u) << "cancel dials nothing";
    EXPECT_EQ(actions->codes, (std::vector<std::string>{"ECA-1005", "ECB"}));
}

TEST_F(PhoneCallerTest, ANewOfferReplacesASheetStillShown) {
    caller->showCallerWithPhoneNumbers({"1", "2"}, {});
    auto first = caller->actionSheet();
    caller->showCallerWithPhoneNumbers({"3", "4"}, {});
    // Showing a second offer hides the first sheet, and only the new one stays listed.
    EXPECT_FALSE(first->isVisible());
    ASSERT_EQ(ui.sheets().size(), 1u);
    EXPECT_EQ(ui.sheets()[0]->buttonTitleAtIndex(0), "3");
    EXPECT_EQ(listedSheets(), 1u);
    ASSERT_TRUE(ui.tapSheetButton("4"));
    EXPECT_EQ(opener->opened, std::vector<std::string>{"tel:4"});
    EXPECT_EQ(actions->codes, std::vector<std::string>{"ECA-4"});
}

}  // namespace
