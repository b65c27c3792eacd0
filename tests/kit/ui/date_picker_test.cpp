#include <gtest/gtest.h>

#include "kit/base/date_format.h"
#include "kit/ui/controls/date_picker.h"

using namespace kit;

namespace {

Date at(const char* text) { return *parseDate(text, "yyyy-MM-dd HH:mm"); }

TEST(DatePicker, ShowsTheValueInItsMode) {
    DatePicker picker;
    picker.setDate(at("2014-03-05 08:30"));
    EXPECT_EQ(picker.describe(), "2014-03-05");
    picker.mode = DatePickerMode::Time;
    EXPECT_EQ(picker.describe(), "08:30");
    EXPECT_EQ(picker.frame().size, DatePicker::kSize);
}

TEST(DatePicker, PicksStayWithinTheBoundsAndOnlyPicksSendValueChanged) {
    DatePicker picker;
    int changes = 0;
    picker.addAction(ControlEventValueChanged, [&](Control&) { ++changes; });
    picker.setDate(at("2014-03-05 08:30"));
    picker.setMinimumDate(at("2014-03-01 00:00"));
    picker.setMaximumDate(at("2014-03-31 23:59"));
    EXPECT_EQ(changes, 0);

    struct Case {
        const char* pick;
        const char* expected;
        int changes;
    } cases[] = {
        {"2014-03-10 12:00", "2014-03-10 12:00", 1},
        {"2014-03-10 12:00", "2014-03-10 12:00", 0},  // no change, nothing sent
        {"2013-12-31 10:00", "2014-03-01 00:00", 1},  // springs back to the minimum
        {"2014-03-01 00:00", "2014-03-01 00:00", 0},
        {"2015-01-01 00:00", "2014-03-31 23:59", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        changes = 0;
        picker.pick(at(c.pick));
        EXPECT_EQ(picker.date(), at(c.expected));
        EXPECT_EQ(changes, c.changes);
    }

    // A tighter bound moves the value at once, by code, so nothing is sent.
    changes = 0;
    picker.setMaximumDate(at("2014-03-20 00:00"));
    picker.setDate(at("2014-04-02 00:00"));
    EXPECT_EQ(picker.date(), at("2014-03-20 00:00"));
    EXPECT_EQ(changes, 0);
    // Crossed bounds are ignored rather than pinning the value to one of them.
    picker.setMinimumDate(at("2014-05-01 00:00"));
    picker.pick(at("2014-03-15 00:00"));
    EXPECT_EQ(picker.date(), at("2014-03-15 00:00"));
}

}  // namespace
