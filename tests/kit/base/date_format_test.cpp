/*
 * Formats and parses dates with kit's pattern letters, with each test run in a fixed zone set
 * through TZ. SetUp saves the caller's TZ, and TearDown restores it and also clears any clock a
 * test injected into kit::Date. The format cases cover the patterns listed, quoted text,
 * fractional seconds and a NaN date. The parse cases cover round trips, digit counts shorter than
 * the pattern, rejection of impossible dates and leftover text, and two-digit years resolved
 * against the clock.
 */
#include "kit/base/date_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs each test in a fixed zone and restores the caller's afterwards.
class DateFormat : public ::testing::Test {
protected:
    // Whether TZ was set is kept apart from its value, so TearDown can unset it instead of setting
    // it empty.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) savedTz_ = tz;
        useZone("CST-8");  // China Standard Time, no daylight saving
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
        else unsetenv("TZ");
        // tzset makes the C library read TZ again; without it the old zone could stay in use.
        tzset();
        // Clears a clock a test may have injected, so later tests see the real time.
        kit::Date::setClock(nullptr);
    }
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

// Thursday 11 December 2014, 10:05:09.25 in Beijing.
const kit::Date kThursday{1418263509.25};

}  // namespace

TEST_F(DateFormat, PatternsUsedAcrossTheProgram) {
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy-MM-dd", "2014-12-11"},
        {"yyy-MM-dd", "2014-12-11"},  // three letters still write the whole year
        {"yyyy-MM-dd HH:mm:ss", "2014-12-11 10:05:09"},
        {"yyyy-MM-dd:HH:mm:ss", "2014-12-11:10:05:09"},
        {"yyy/MM/dd HH:mm:ss", "2014/12/11 10:05:09"},
        {"yyyyMMddHHmmss", "20141211100509"},
        {"yyyy年MM月dd日 HH:mm", "2014年12月11日 10:05"},
        {"yyyy年MM月dd日HH:mm", "2014年12月11日10:05"},
        {"入住: MM月dd日", "入住: 12月11日"},
        {"yy-M-d H:m:s", "14-12-11 10:5:9"},
        {"h:mm a", "10:05 上午"},
        {"EEE EEEE EEEEE", "周四 星期四 四"},
        {"MMM MMMM", "12月 十二月"},
        {"ss.SSS", "09.250"},
        {"'at' HH 'o''clock' ''", "at 10 o'clock '"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::formatDate(kThursday, c.pattern), c.expected) << c.pattern;
    // A NaN date formats to an empty string.
    EXPECT_EQ(kit::formatDate(kit::Date{NAN}, "yyyy"), "");
}

TEST_F(DateFormat, TimeZoneIsHonoured) {
    useZone("UTC0");
    // 10:05 in Beijing is 8 hours ahead of UTC, so UTC shows 02:05.
    EXPECT_EQ(kit::formatDate(kThursday, "yyyy-MM-dd HH:mm"), "2014-12-11 02:05");
    useZone("EST5EDT,M3.2.0,M11.1.0");
    // 1404216000 is 12:00 UTC on 1 July; daylight time is UTC-4, giving 08:00.
    EXPECT_EQ(kit::formatDate(kit::Date{1404216000}, "MM-dd HH:mm"), "07-01 08:00");  // summer
    // In December the zone is UTC-5, so 02:05 UTC on the 11th is 21:05 on the 10th.
    EXPECT_EQ(kit::formatDate(kThursday, "MM-dd HH:mm"), "12-10 21:05");
    auto summer = kit::parseDate("2014-07-01 08:00", "yyyy-MM-dd HH:mm");
    ASSERT_TRUE(summer);
    EXPECT_EQ(summer->seconds, 1404216000);
}

TEST_F(DateFormat, ParsesWhatItWrites) {
    const char* patterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy年MM月dd日 HH:mm", "yyyyMMddHHmmss",
                              "yyy/MM/dd HH:mm:ss", "EEEE yyyy-MM-dd h:mm:ss a", "MMMM d yyyy HH:mm:ss"};
    kit::Date whole{1418263509};
    for (const char* p : patterns) {
        std::string text = kit::formatDate(whole, p);
        auto back = kit::parseDate(text, p);
        ASSERT_TRUE(back) << p << " " << text;
        // Patterns without seconds lose the 9 s: 1418263509 comes back as 1418263500.
        double expected = std::string(p).find("ss") != std::string::npos ? 1418263509 : 1418263500;
        EXPECT_EQ(back->seconds, expected) << p;
    }
    auto day = kit::parseDate("2014-12-11", "yyyy-MM-dd");
    ASSERT_TRUE(day);
    // Midnight at UTC+8 is 16:00 UTC the day before: 1418256000 - 28800 = 1418227200.
    EXPECT_EQ(day->seconds, 1418227200);  // local midnight
    // Single digits are accepted where the pattern has two letters.
    auto loose = kit::parseDate("2014-1-2 3:04:05", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(loose);
    EXPECT_EQ(kit::formatDate(*loose, "yyyy-MM-dd HH:mm:ss"), "2014-01-02 03:04:05");
    auto fraction = kit::parseDate("09.25", "ss.SS");
    ASSERT_TRUE(fraction);
    // With only seconds given, the date falls back to 1 January 1970 at local midnight, which is
    // -28800 s, plus 9.25 s.
    EXPECT_DOUBLE_EQ(fraction->seconds, -8 * 3600 + 9.25);
}

TEST_F(DateFormat, RejectsTextThatDoesNotFit) {
    // Impossible day, month, hour and minute; missing seconds; a trailing space; a wrong
    // separator; letters; empty text; a three-digit day.
    const char* bad[] = {
        "2014-02-30 00:00:00", "2014-13-01 00:00:00", "2014-12-11 24:00:00",
        "2014-12-11 10:60:00", "2014-12-11 10:00",    "2014-12-11 10:00:00 ",
        "2014-12-11T10:00:00", "abcd-12-11 10:00:00", "",
        "2014-12-111 10:00:00",
    };
    for (const char* text : bad)
        EXPECT_FALSE(kit::parseDate(text, "yyyy-MM-dd HH:mm:ss")) << text;
    EXPECT_TRUE(kit::parseDate("2012-02-29", "yyyy-MM-dd"));
    EXPECT_FALSE(kit::parseDate("2013-02-29", "yyyy-MM-dd"));
    // 13 is out of range for the 12-hour h field.
    EXPECT_FALSE(kit::parseDate("13:00 PM", "h:mm a"));
    // Twelve digits do not fill a pattern that needs fourteen.
    EXPECT_FALSE(kit::parseDate("201412111005", "yyyyMMddHHmmss"));
}

TEST_F(DateFormat, TwoDigitYearsFollowTheClock) {
    kit::Date::setClock([] { return 1418263509.0; });  // 2014
    // With the clock in 2014, "34" is taken as 2034, while "35" falls back to 1935.
    EXPECT_EQ(kit::formatDate(*kit::parseDate("34-01-01", "yy-MM-dd"), "yyyy"), "2034");
    EXPECT_EQ(kit::formatDate(*kit::parseDate("35-01-01", "yy-MM-dd"), "yyyy"), "1935");
    // The injected clock also drives Date::now().
    EXPECT_EQ(kit::Date::now().seconds, 1418263509.0);
}
