#include "context/auxiliary_func.h"

#include "kit/ui/base/application.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>

using std::nullopt;
using std::optional;
using std::string;

TEST(AuxiliaryFunc, Sha1HashesAsManyBytesAsUtf16Units) {
    EXPECT_EQ(AuxiliaryFunc::sha1(string("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // "中文" is 6 bytes but 2 units: only its first 2 bytes are hashed.
    EXPECT_EQ(AuxiliaryFunc::sha1(string("中文")), "d14fd5e026399bf28fec49eb4468fe0c2d36b760");
    EXPECT_EQ(AuxiliaryFunc::sha1(string("pass中")), "ee173d5b151167401e96a7705669ffe111de2ad9");
    EXPECT_EQ(AuxiliaryFunc::sha1(string("")), nullopt);
    EXPECT_EQ(AuxiliaryFunc::sha1(nullopt), nullopt);
}

TEST(AuxiliaryFunc, UuidsAreFreshUpperCaseVersion4) {
    string a = AuxiliaryFunc::getUUID(), b = AuxiliaryFunc::getUUID();
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << a;
}

TEST(AuxiliaryFunc, EncodeUrlEscapesAllButUnreserved) {
    EXPECT_EQ(AuxiliaryFunc::encodeURL(string("aZ09-._")), "aZ09-._");
    EXPECT_EQ(AuxiliaryFunc::encodeURL(string(":/?#[]@!$&'()*+,;=<>%{}|\\^~\"` ")),
              "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%3C%3E%25%7B%7D%7C%5C%5E%7E%22%60%20");
    EXPECT_EQ(AuxiliaryFunc::encodeURL(string("北京")), "%E5%8C%97%E4%BA%AC");
    EXPECT_EQ(AuxiliaryFunc::encodeURL(nullopt), "");
}

TEST(AuxiliaryFunc, TextChecks) {
    struct Case {
        optional<string> text;
        bool number, password, empty, emptyAfterTrim, guestName;
    } cases[] = {
        {nullopt, false, true, true, true, false},
        {"", true, true, true, true, false},
        {"0123", true, true, false, false, false},
        {"١٢٣", true, true, false, false, false},      // Arabic-Indic digits
        {"１２", true, true, false, false, false},      // full-width digits
        {"12a3", false, true, false, false, false},
        {"12.5", false, false, false, false, false},
        {"ab_12", false, true, false, false, false},
        {"密码abc", false, true, false, false, true},
        {"a b", false, false, false, false, false},
        {" \t\n\u3000", false, false, false, true, false},
        {"ZHANG/SAN", false, false, false, false, true},
        {"zhang/san", false, false, false, false, true},
        {"张三", false, true, false, false, true},
        {"张 三", false, false, false, false, false},
        {"Zoë", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        string label = c.text.value_or("(nothing)");
        EXPECT_EQ(AuxiliaryFunc::isNumberStr(c.text), c.number) << label;
        EXPECT_EQ(AuxiliaryFunc::isRightPasswordFormat(c.text.value_or("")), c.password) << label;
        EXPECT_EQ(AuxiliaryFunc::isEmptyStr(c.text), c.empty) << label;
        EXPECT_EQ(AuxiliaryFunc::isEmptyAfterTrim(c.text), c.emptyAfterTrim) << label;
        EXPECT_EQ(AuxiliaryFunc::validateHotelGuestName(c.text), c.guestName) << label;
    }
    EXPECT_EQ(AuxiliaryFunc::strAfterTrim(" \r\n\u00a0 北京 站 \u3000\t"), "北京 站");
    EXPECT_TRUE(AuxiliaryFunc::isNearbyString("附近1000米"));
    EXPECT_FALSE(AuxiliaryFunc::isNearbyString("附近3000米"));
}

TEST(AuxiliaryFunc, ComposeUrlAndChangeFloat) {
    EXPECT_EQ(AuxiliaryFunc::composeUrl(string("http://img.x.cn/a/pic.png"), 640, 960),
              "http://img.x.cn/a/pic_640_960.png");
    EXPECT_EQ(AuxiliaryFunc::composeUrl(string(".png"), 640, 960), ".png");
    EXPECT_EQ(AuxiliaryFunc::composeUrl(string("noextension"), 1, 2), "noextension");
    EXPECT_EQ(AuxiliaryFunc::composeUrl(nullopt, 1, 2), nullopt);

    struct Case {
        optional<string> in, out;
    } cases[] = {{"12.50", "12.5"}, {"12.00", "12"}, {"0.0", "0"}, {".50", ".5"},
                 {"100", "100"},    {"", ""},        {"100.0", "100"}, {"3.14", "3.14"},
                 {nullopt, nullopt}};
    for (const auto& c : cases) EXPECT_EQ(AuxiliaryFunc::changeFloat(c.in), c.out) << c.in.value_or("nil");
}

TEST(AuxiliaryFunc, AppendDetailAndVersionOrder) {
    string target = "x";
    AuxiliaryFunc::appendDetailStr(string("a-b_c"), &target);
    AuxiliaryFunc::appendDetailStr(string(""), &target);
    AuxiliaryFunc::appendDetailStr(nullopt, &target);
    AuxiliaryFunc::appendDetailStr(string("z"), nullptr);
    EXPECT_EQ(target, "xa~b~c");

    EXPECT_TRUE(AuxiliaryFunc::iosVersionIsGreaterOrEqual("7.0", "7.1"));
    EXPECT_TRUE(AuxiliaryFunc::iosVersionIsGreaterOrEqual("7.0", "7.0"));
    EXPECT_FALSE(AuxiliaryFunc::iosVersionIsGreaterOrEqual("7.0", "10.0"));  // plain text order
    kit::DeviceProfile device;
    device.systemVersion = "7.1";
    kit::Application::shared().setDevice(device);
    EXPECT_TRUE(AuxiliaryFunc::iosVersionIsGreaterOrEqual("7.0"));
    EXPECT_FALSE(AuxiliaryFunc::iosVersionIsGreaterOrEqual("8.0"));
    kit::Application::reset();
}

TEST(AuxiliaryFunc, DatesInLocalTime) {
    const char* saved = std::getenv("TZ");
    string savedTz = saved ? saved : "";
    setenv("TZ", "CST-8", 1);
    tzset();
    kit::Date d{1418263509};  // 2014-12-11 10:05:09 in Beijing
    EXPECT_EQ(AuxiliaryFunc::getCommonYMDString(d), "2014-12-11");
    EXPECT_EQ(AuxiliaryFunc::getCommonDateStringWithFormatStr(string("yyyy年MM月dd日HH:mm"), d),
              "2014年12月11日10:05");
    EXPECT_EQ(AuxiliaryFunc::getCommonDateStringWithFormatStr(nullopt, d), nullopt);
    EXPECT_EQ(AuxiliaryFunc::getCommonYMDString(nullopt), nullopt);
    if (saved) setenv("TZ", savedTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();

    EXPECT_EQ(AuxiliaryFunc::dayIntervalOfDate1(d, d.addingSeconds(86400 * 3)), 3);
    EXPECT_EQ(AuxiliaryFunc::dayIntervalOfDate1(d, d.addingSeconds(86400 * 1.6)), 2);
    EXPECT_EQ(AuxiliaryFunc::dayIntervalOfDate1(d, d.addingSeconds(86400 * 1.4)), 1);
    EXPECT_EQ(AuxiliaryFunc::dayIntervalOfDate1(d, d.addingSeconds(-86400 * 2)), -2);
}

TEST(AuxiliaryFunc, GeodesicDistanceOnWgs84) {
    struct Case {
        kit::Point a, b;
        double metres, tolerance;
    } cases[] = {
        // Vincenty's own test line, Flinders Peak to Buninyong.
        {{144.42486789f, -37.95103342f}, {143.92649553f, -37.65282114f}, 54972.271, 1.0},
        {{0, 0}, {1, 0}, 111319.491, 0.01},            // one degree along the equator
        {{116.39f, 39.9f}, {116.39f, 39.9f}, 0, 0},     // the same point
        {{116.4074f, 39.9042f}, {121.4737f, 31.2304f}, 1067000, 3000},  // Beijing-Shanghai
        {{0, 0}, {180, 0}, 20003931, 20000},            // antipodal: great-circle fall-back
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AuxiliaryFunc::distanceFromLocation(c.a, c.b), c.metres, c.tolerance);
        EXPECT_EQ(AuxiliaryFunc::getDistanceBetweenLonlat(c.a, c.b),
                  AuxiliaryFunc::distanceFromLocation(c.a, c.b));
    }
}

TEST(AuxiliaryFunc, CreateDirMakesOneLevelOnly) {
    testing_support::TempDir tmp;
    AuxiliaryFunc::createDir((tmp / "mapdata").string());
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "mapdata"));
    AuxiliaryFunc::createDir((tmp / "mapdata").string());  // already there: nothing happens
    AuxiliaryFunc::createDir((tmp / "a" / "b").string());  // parent missing: silently nothing
    EXPECT_FALSE(std::filesystem::exists(tmp / "a"));
}
