/*
 * Tests the helpers that measure, index, cut and search UTF-8 text in UTF-16 code units. Each
 * result is counted in units, a character above the basic plane takes two, and each invalid byte
 * counts as one unit. In these cases, an offset or cut that lands inside a character or a
 * surrogate pair moves back to its start.
 */
#include "kit/base/utf16.h"

#include <gtest/gtest.h>

using kit::Range;

namespace {

// "a", "中" (3 bytes, 1 unit), "😀" (4 bytes, 2 units), "b"
const std::string kMixed = "a\xE4\xB8\xAD\xF0\x9F\x98\x80" "b";

}  // namespace

TEST(Utf16, LengthCountsUnits) {
    struct Case {
        std::string text;
        size_t units;
    } cases[] = {
        {"", 0},
        {"hello", 5},
        {"附近500米", 6},
        {kMixed, 5},
        {"\xC3\xA9", 1},             // é
        {"\xFF\xFE", 2},             // invalid bytes count one each
        {"\xE4\xB8", 2},             // truncated sequence
        {"\xED\xA0\x80", 3},         // encoded surrogate is invalid
        {"\xC0\xAF", 2},             // overlong form is invalid
    };
    // For example, 附近500米 is two Chinese characters, three digits and one more character, which
    // makes 6 units.
    for (const auto& c : cases) EXPECT_EQ(kit::utf16Length(c.text), c.units) << c.text;
}

TEST(Utf16, IndexAndByteOffsetMapBothWays) {
    // unit -> byte
    EXPECT_EQ(kit::utf16ByteOffset(kMixed, 0), 0u);
    EXPECT_EQ(kit::utf16ByteOffset(kMixed, 1), 1u);
    EXPECT_EQ(kit::utf16ByteOffset(kMixed, 2), 4u);
    EXPECT_EQ(kit::utf16ByteOffset(kMixed, 3), 4u);  // inside the pair: back to its start
    EXPECT_EQ(kit::utf16ByteOffset(kMixed, 4), 8u);
    EXPECT_EQ(kit::utf16ByteOffset(kMixed, 5), 9u);
    // An index past the end clamps to the byte length, 9.
    EXPECT_EQ(kit::utf16ByteOffset(kMixed, 99), 9u);
    // byte -> unit
    EXPECT_EQ(kit::utf16UnitIndex(kMixed, 0), 0u);
    EXPECT_EQ(kit::utf16UnitIndex(kMixed, 2), 1u);  // inside "中"
    EXPECT_EQ(kit::utf16UnitIndex(kMixed, 4), 2u);
    EXPECT_EQ(kit::utf16UnitIndex(kMixed, 8), 4u);
    EXPECT_EQ(kit::utf16UnitIndex(kMixed, 9), 5u);
    // A byte offset past the end clamps to the unit length, 5.
    EXPECT_EQ(kit::utf16UnitIndex(kMixed, 1000), 5u);
}

TEST(Utf16, CutsNeverSplitACharacter) {
    struct Case {
        size_t location, length;
        std::string expected;
    } cases[] = {
        {0, 1, "a"},
        {1, 1, "\xE4\xB8\xAD"},
        {2, 2, "\xF0\x9F\x98\x80"},
        {2, 1, ""},                             // half a pair is no character
        {3, 2, "\xF0\x9F\x98\x80" "b"},         // starts inside the pair: whole pair kept
        {0, 3, "a\xE4\xB8\xAD"},
        {4, 100, "b"},
        {9, 1, ""},
        {0, SIZE_MAX, kMixed},
    };
    // For {3, 2} the end is unit 5, and the start moves back from inside the pair to unit 2,
    // giving the emoji and b; for {2, 1} the end falls inside the pair and moves back to its
    // start, leaving nothing.
    for (const auto& c : cases) {
        std::string cut = kit::utf16Substring(kMixed, c.location, c.length);
        EXPECT_EQ(cut, c.expected) << c.location << "+" << c.length;
    }
    EXPECT_EQ(kit::utf16Prefix(kMixed, 3), "a\xE4\xB8\xAD");
    EXPECT_EQ(kit::utf16SuffixFrom(kMixed, 4), "b");
    EXPECT_EQ(kit::utf16Substring(kMixed, Range{}), "");
    // A cut through invalid bytes never produces a partial sequence either.
    EXPECT_EQ(kit::utf16Substring("\xE4\xB8x", 1, 2), "\xB8x");
}

TEST(Utf16, UnitsAndConversion) {
    EXPECT_EQ(kit::utf16UnitAt(kMixed, 1), u'中');
    // Units 2 and 3 are the two halves of the emoji's surrogate pair; index 5, past the end, gives
    // 0.
    EXPECT_EQ(kit::utf16UnitAt(kMixed, 2), 0xD83D);
    EXPECT_EQ(kit::utf16UnitAt(kMixed, 3), 0xDE00);
    EXPECT_EQ(kit::utf16UnitAt(kMixed, 5), 0);
    std::u16string wide = kit::toUtf16(kMixed);
    EXPECT_EQ(wide.size(), 5u);
    EXPECT_EQ(kit::fromUtf16(wide), kMixed);
    EXPECT_EQ(kit::fromUtf16(u"x\xD800y"), "x\xEF\xBF\xBDy");  // lone surrogate
}

TEST(Utf16, FindReportsUnitRanges) {
    EXPECT_EQ(kit::utf16Find(kMixed, "b"), (Range{4, 1}));
    EXPECT_EQ(kit::utf16Find(kMixed, "\xF0\x9F\x98\x80"), (Range{2, 2}));
    EXPECT_FALSE(kit::utf16Find(kMixed, "B").found());
    // An empty needle is reported as not found rather than as a match at 0.
    EXPECT_FALSE(kit::utf16Find(kMixed, "").found());
    EXPECT_FALSE(kit::utf16Find("ab", "abc").found());
    // Searching from unit 1 skips the match at 0.
    EXPECT_EQ(kit::utf16Find("abab", "ab", 1), (Range{2, 2}));
    EXPECT_EQ(kit::utf16Find("附近500米", "500"), (Range{2, 3}));
}

TEST(Utf16, CaseInsensitiveFindFoldsBeyondAscii) {
    struct Case {
        std::string haystack, needle;
        Range expected;
    } cases[] = {
        {"Hello World", "WORLD", {6, 5}},
        {"北京Beijing", "beiJING", {2, 7}},
        {"CAFÉ", "café", {0, 4}},
        {"ΣΟΦΊΑ", "σοφία", {0, 5}},
        {"Москва", "МОСКВА", {0, 6}},
        {"ＡＢＣ", "ａｂｃ", {0, 3}},  // full-width letters
        {"abc", "abd", {}},
    };
    // Ranges are in units of the haystack: beiJING starts at unit 2, after the two Chinese
    // characters.
    for (const auto& c : cases)
        EXPECT_EQ(kit::utf16FindCaseInsensitive(c.haystack, c.needle), c.expected) << c.needle;
    EXPECT_FALSE(kit::equalsCaseInsensitive("Straße", "STRASSE"));  // simple folding only
    EXPECT_TRUE(kit::equalsCaseInsensitive("Ab中", "aB中"));
    EXPECT_FALSE(kit::equalsCaseInsensitive("ab", "abc"));
}

TEST(Utf16, TrimTakesSpacesAndTabsOffBothEndsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {" \t ", ""}, {"火锅", "火锅"}, {" \t火 锅\t ", "火 锅"}, {"\n火锅 ", "\n火锅"}, {"　火锅", "　火锅"},
    };
    // Only spaces and tabs are trimmed: a leading newline and a leading wide space stay.
    for (const auto& [in, out] : cases) EXPECT_EQ(kit::trimSpacesAndTabs(in), out) << in;
}
