// The stay picker (rows, selection, title, small hours), its panel's buttons, the stay row's
// text and the card-expiry rows, in Shanghai time with "now" fixed.
#include <gtest/gtest.h>

#include "hotel/screens/hotel_main_cell_view.h"
#include "hotel/screens/hotel_pickers.h"
#include "kit/base/date_format.h"
#include "tests/hotel/hotel_order_world.h"
#include "ui/masks/mask_view.h"

namespace {

using namespace hotel_testing;

// Checks the stay picker's rows, default selection and panel, the stay row's night count and the
// card-expiry rows. Every case first pins kit::Date's clock with at(), so each expected title and
// date follows from one known instant. Cases add whole days and hours (kDay, kHour in seconds) to
// kThursdayTen, and read results back through the data sources' getters. The panel test shows the
// panel inside a MaskView and calls ui.settle after each show, tap or hide. That lets the
// animations finish before visibility and the delegate's calls are checked.
constexpr double kDay = 86400, kHour = 3600;
// Thursday 11 December 2014, 10:00 in Shanghai.
constexpr double kThursdayTen = kStartOfTest + kDay;

// Compares calendar days only, so a date that keeps its time of day still matches.
std::string day(kit::Date date) { return kit::formatDate(date, "yyyy-MM-dd"); }

class StayPickerTest : public HotelOrderWorld {
protected:
    // The lambda replaces kit::Date's clock until the next call, so every date read after this
    // sees the same fixed number of seconds.
    void at(double seconds) {
        kit::Date::setClock([seconds] { return seconds; });
    }
};

TEST_F(StayPickerTest, RowsFollowTheDayAndTheSmallHours) {
    // mains pairs a check-in row with its title; subs pairs (check-in row, stay row) with the
    // check-out title.
    struct Case {
        double now;
        std::vector<std::pair<int, std::string>> mains;
        std::vector<std::pair<std::pair<int, int>, std::string>> subs;
    };
    // Worked example for the first case: main row 17 is 11 + 17 = 28 December, and its stay row 3
    // is 4 nights, which ends on 1 January. The second case is 02:00 on Friday (10:00 + 16 h). The
    // third is 05:00, where the night before is no longer offered.
    const Case cases[] = {
        {kThursdayTen,
         {{0, "12月11日 今天"}, {1, "12月12日 明天"}, {2, "12月13日 后天"}, {3, "12月14日 周日"}, {29, "1月9日 周五"}},
         {{{0, 0}, "12日离店 1晚"}, {{0, 9}, "21日离店 10晚"}, {{17, 3}, "1月1日离店 4晚"}}},
        // Before five in the morning the night before is still offered as row 0.
        {kThursdayTen + 16 * kHour,
         {{0, "12月11日 深夜"}, {1, "12月12日 今天"}, {2, "12月13日 明天"}, {3, "12月14日 后天"}, {4, "12月15日 周一"}},
         {{{0, 0}, "12日离店 1晚"}}},
        {kThursdayTen + 19 * kHour, {{0, "12月12日 今天"}}, {}},
    };
    for (const Case& c : cases) {
        at(c.now);
        SelectTimeDataSource rows(kit::Date{c.now}, kit::Date{c.now + kDay});
        // Thirty check-in rows in every case, whatever the hour.
        ASSERT_EQ(rows.getNumberOfRowsMainComponent(), 30);
        for (const auto& [row, title] : c.mains) EXPECT_EQ(rows.getMainTitleForRow(row, 0), title) << c.now;
        for (const auto& [rc, title] : c.subs) EXPECT_EQ(rows.getSubTitleWithMainIndex(rc.first, rc.second), title);
        // Each check-in row offers ten stay lengths.
        EXPECT_EQ(rows.getNumberOfRowsSubComponentWithMainIndex(0), 10);
        // Index 30 and stay row 10 are one past the end; the getters return an empty optional
        // instead of a date.
        EXPECT_FALSE(rows.getMainCheckInDateWithIndex(30));
        EXPECT_FALSE(rows.getSubCheckOutDateWithSubIndex(10, 0));
        // Each date keeps the time of day it was built at.
        EXPECT_DOUBLE_EQ(rows.getSubCheckOutDateWithSubIndex(1, 2)->seconds - rows.checkInDateArray[0].seconds, 4 * kDay);
    }
    // With no check-out given, the small-hours source still starts on 11 December and its first
    // stay ends on the 12th.
    at(kThursdayTen + 16 * kHour);
    SelectTimeDataSource late(kit::Date{kThursdayTen + 16 * kHour}, std::nullopt);
    EXPECT_EQ(day(*late.getMainCheckInDateWithIndex(0)), "2014-12-11");
    EXPECT_EQ(day(*late.getSubCheckOutDateWithSubIndex(0, 0)), "2014-12-12");
}

TEST_F(StayPickerTest, TheGivenStaySelectsItsRows) {
    at(kThursdayTen);
    struct Case {
        std::optional<double> in, out;
        int main, sub;
    };
    // Worked example: check-in +2 days is row 2, and check-out 2 days later is 2 nights, which is
    // stay row 1. A check-in 40 days out falls outside the 30 rows, and a 27-night stay exceeds
    // the ten offered; both fall back to row 0 for the part that misses.
    const Case cases[] = {
        {kThursdayTen + 2 * kDay, kThursdayTen + 4 * kDay, 2, 1},
        // Only month and day count, not the hour.
        {kThursdayTen + 2 * kDay + 5 * kHour, kThursdayTen + 4 * kDay - 9 * kHour, 2, 1},
        {kThursdayTen + 40 * kDay, kThursdayTen + 41 * kDay, 0, 0},
        {kThursdayTen + 3 * kDay, kThursdayTen + 30 * kDay, 3, 0},
        {kThursdayTen, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        // An empty check-out stays empty rather than becoming a date.
        SelectTimeDataSource rows(kit::Date{*c.in}, c.out ? std::optional<kit::Date>(kit::Date{*c.out}) : std::nullopt);
        EXPECT_EQ(rows.getDefaultSelectedForComponent(0), c.main) << *c.in;
        EXPECT_EQ(rows.getDefaultSelectedForComponent(1), c.sub) << *c.in;
    }
    // With no check-in there are no rows at all and no date to return.
    SelectTimeDataSource empty(std::nullopt, std::nullopt);
    EXPECT_EQ(empty.getNumberOfRowsMainComponent(), 0);
    EXPECT_FALSE(empty.getMainCheckInDateWithIndex(0));
}

// Keeps every pair handed on, so the test can tell that cancel adds nothing.
struct StayChoice : SelectTimeViewDelegate {
    void okButtonClickedWithCheckInDate(kit::Date in, kit::Date out) override { chosen.emplace_back(in, out); }
    std::vector<std::pair<kit::Date, kit::Date>> chosen;
};

TEST_F(StayPickerTest, ThePanelTitlesTheChoiceAndHandsItOnOnlyWithOk) {
    at(kThursdayTen);
    auto choice = std::make_shared<StayChoice>();
    // Builds a fresh two-night source each time, so the second opening starts from the same stay.
    // It returns the mask as well, so its visibility can be checked after Ok or cancel.
    auto open = [&] {
        auto rows = std::make_shared<SelectTimeDataSource>(kit::Date{kThursdayTen}, kit::Date{kThursdayTen + 2 * kDay});
        auto panel = SelectTimeView::initWithDelegate(choice, rows);
        auto mask = MaskView::initWithContentView(panel, 1, 0);
        mask->show();
        ui.settle(1);
        return std::make_pair(panel, mask);
    };
    auto [panel, mask] = open();
    EXPECT_EQ(panel->titleText(), "12月11日入住 2晚");
    // The panel's fixed height.
    EXPECT_EQ(panel->frame().size.height, 270);
    CustomPickerView& picker = *panel->customPickerView();
    // Choosing another check-in row resets the stay to its first row, one night.
    panel->customPickerViewSelectMainIndex(picker, 2);
    EXPECT_EQ(panel->titleText(), "12月13日入住 1晚");
    panel->customPickerViewSelectSubIndexWithMainIndex(picker, 1, 2);
    EXPECT_EQ(panel->titleText(), "12月13日入住 2晚");
    EXPECT_TRUE(choice->chosen.empty());
    // Only Ok calls the delegate, with check-in on the 13th and check-out two nights later on the
    // 15th.
    panel->okCancelViewOkButtonClicked(*panel->okCancelView()->okButton());
    ui.settle(1);
    EXPECT_FALSE(mask->isShowing());
    ASSERT_EQ(choice->chosen.size(), 1u);
    EXPECT_EQ(day(choice->chosen[0].first), "2014-12-13");
    EXPECT_EQ(day(choice->chosen[0].second), "2014-12-15");
    auto again = open();
    // Cancel hides the mask without calling the delegate.
    again.first->OkCancelViewCancelButtonClicked(*again.first->okCancelView()->cancelButton());
    ui.settle(1);
    EXPECT_FALSE(again.second->isShowing());
    EXPECT_EQ(choice->chosen.size(), 1u);
    // The mask logs its own hiding besides.
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HAE", "HIB", "HAF", "HIB"}));
}

TEST_F(StayPickerTest, StayTextCountsWholeNights) {
    struct Case {
        double in, out;
        const char* text;
    };
    const Case cases[] = {
        {kThursdayTen + 2 * kHour, kThursdayTen + 2 * kHour + 2 * kDay - 60, "12月11日入住 1晚"},
        {kThursdayTen, kThursdayTen + 2 * kDay, "12月11日入住 2晚"},
        {kThursdayTen + 21 * kDay, kThursdayTen + 25 * kDay, "1月1日入住 4晚"},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckDateView::getCheckTimeWithInTime({c.in}, {c.out}), c.text);
    // A missing icon is no icon: the description starts at 16.
    auto row = HotelMainCellView::initWithFrame(kit::Rect(0, 0, 300, 45), "noSuchImage", "入住时间", "x");
    EXPECT_FLOAT_EQ(row->subviews()[1]->frame().origin.x, 16);
    // The value label runs to the row's right edge at 300.
    EXPECT_FLOAT_EQ(row->displayLabel()->frame().maxX(), 300);
}

TEST_F(StayPickerTest, ExpiryRowsStartAtTheCurrentMonth) {
    // Built for December 2014: ten years, 2014 to 2023. The first year offers only the starting
    // month, and later years offer all twelve.
    CreditCardPeriodOfValidityDataSource rows(2014, 12);
    ASSERT_EQ(rows.getNumberOfRowsMainComponent(), 10);
    EXPECT_EQ(rows.getMainTitleForRow(0, 0), "2014年");
    EXPECT_EQ(rows.getMainTitleForRow(9, 0), "2023年");
    EXPECT_EQ(rows.getSubArrayWithMainIndex(0), std::vector<std::string>{"12月"});
    EXPECT_EQ(rows.getNumberOfRowsSubComponentWithMainIndex(1), 12);
    EXPECT_EQ(rows.getSubTitleWithMainIndex(1, 0), "1月");
    EXPECT_EQ(rows.getyearByIndex(1), 2015);
    // In a full year the month is the stay row + 1; in the first year, row 0 is the starting
    // month, 12.
    EXPECT_EQ(rows.getMonthByMainIndex(1, 4), 5);
    EXPECT_EQ(rows.getMonthByMainIndex(0, 0), 12);
    EXPECT_EQ(rows.getDefaultSelectedForComponent(0), 0);
    EXPECT_EQ(rows.getDefaultSelectedForComponent(1), 0);
    EXPECT_EQ(rows.getTitleLabelText(), "选择信用卡有效期");
    // The default constructor takes year and month from the clock, which is pinned here in
    // December 2014.
    at(kThursdayTen);
    CreditCardPeriodOfValidityDataSource now;
    EXPECT_EQ(now.year, 2014);
    EXPECT_EQ(now.month, 12);
}

}  // namespace
