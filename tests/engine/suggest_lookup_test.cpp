/*
 * Tests prefix lookup in the suggestion lists. The fixture builds lists from sampleWords with
 * revision 77 for city 12 and opens them with qx_suggest_init, and lookup runs
 * qx_suggest_get_words and collects the texts from qx_suggest_results. Cases cover ordering by
 * weight, filtering by type, multi-byte GB18030 prefixes and the cap of 15 results. Another test
 * shows that further letters narrow the previous results from memory, while a new key rereads the
 * files. The last test opens damaged lists and expects them refused and their files deleted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/qx_suggest.h"
#include "tests/support/suggest_builder.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

const int kCity = 12;
const std::string kBeijing = "\xB1\xB1\xBE\xA9";  // GB18030 for the city name Beijing

// Each entry is text, type, weight, value_a, value_b. For example, apple is type 1 with weight 5,
// and bee carries 104 and 204.
std::vector<SuggestWord> sampleWords() {
    return {
        {"apple", 1, 5, 101, 201},
        {"ant", 0, 9, 102, 202},
        {"anteater-with-long-name", 0, 5, 103, 203},  // long record, ties "apple" by weight
        {"bee", 1, 7, 104, 204},
        {"7eleven", 0, 3, 105, 205},
        {kBeijing + "\xD5\xBE", 1, 8, 106, 206},  // a station in Beijing
        {kBeijing, 0, 2, 107, 207},
    };
}

// Also checks that hit is 1 exactly when words were found, and that the entry after the last
// result has an empty text.
std::vector<std::string> lookup(const std::string& typed, int type = QX_SUGGEST_TYPE_ANY) {
    int hit = -1;
    int n = qx_suggest_get_words(typed.c_str(), type, &hit);
    EXPECT_EQ(hit, n > 0 ? 1 : 0);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(qx_suggest_results[i].text);
    EXPECT_EQ(qx_suggest_results[n].text[0], 0);
    return out;
}

class SuggestLookup : public ::testing::Test {
protected:
    void SetUp() override {
        writeSuggestLists(dir.str(), kCity, buildSuggestLists(77, sampleWords()));
        ASSERT_EQ(qx_suggest_init(dir.str().c_str(), "", kCity), 1);
    }
    void TearDown() override { qx_suggest_destroy(); }
    TempDir dir;
};

// For "a", ant comes first with weight 9; apple and anteater-with-long-name tie at 5, and the
// shorter one wins.
TEST_F(SuggestLookup, PrefixTypeAndKeyCases) {
    struct Case {
        std::string typed;
        int type;
        std::vector<std::string> words;
    } cases[] = {
        // merged by weight, a short word before a long one of equal weight
        {"a", QX_SUGGEST_TYPE_ANY, {"ant", "apple", "anteater-with-long-name"}},
        {"an", QX_SUGGEST_TYPE_ANY, {"ant", "anteater-with-long-name"}},
        {"ante", QX_SUGGEST_TYPE_ANY, {"anteater-with-long-name"}},
        {"a", 1, {"apple"}},
        {"a", 0, {"ant", "anteater-with-long-name"}},
        {"ab", QX_SUGGEST_TYPE_ANY, {}},
        {"7", QX_SUGGEST_TYPE_ANY, {"7eleven"}},
        {kBeijing.substr(0, 2), QX_SUGGEST_TYPE_ANY, {kBeijing + "\xD5\xBE", kBeijing}},
        {kBeijing + "\xD5", 1, {kBeijing + "\xD5\xBE"}},
        {"z", QX_SUGGEST_TYPE_ANY, {}},
        {"", QX_SUGGEST_TYPE_ANY, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(lookup(c.typed, c.type), c.words) << c.typed;
}

TEST_F(SuggestLookup, ResultsCarryBothValues) {
    ASSERT_EQ(lookup("b"), std::vector<std::string>{"bee"});
    EXPECT_EQ(qx_suggest_results[0].value_a, 104);
    EXPECT_EQ(qx_suggest_results[0].value_b, 204);
}

// A text typed in one go must find its key's words, not search for its first two letters.
TEST_F(SuggestLookup, TypedTextOfSeveralLettersFindsTheOneLetterKey) {
    // "ap" must give apple: it goes through the key "a" and then filters, rather than failing on a
    // two-letter key.
    EXPECT_EQ(lookup("ap"), std::vector<std::string>{"apple"});
}

TEST_F(SuggestLookup, FurtherLettersFilterWithoutReloading) {
    ASSERT_EQ(lookup("a").size(), 3u);
    // Overwrite the stored short words in place: only a reload would see the change.
    {
        // Zeroes the first 72 bytes, three 24-byte short records, of the stored short list.
        std::fstream f(dir / ("sw2_" + std::to_string(kCity) + "_s"),
                       std::ios::in | std::ios::out | std::ios::binary);
        std::vector<char> zeros(24 * 3, 0);
        f.write(zeros.data(), std::streamsize(zeros.size()));
    }
    // "an" after "a" filters the words already in memory, so both still appear.
    EXPECT_EQ(lookup("an"), (std::vector<std::string>{"ant", "anteater-with-long-name"}));
    // A different key drops the words held for "a".
    lookup("b");
    // "an" now rereads the files. The zeroed short records are gone, and only the long word
    // remains.
    EXPECT_EQ(lookup("an"), (std::vector<std::string>{"anteater-with-long-name"}));
}

TEST(SuggestLookupLimit, AtMostFifteenResults) {
    TempDir dir;
    std::vector<SuggestWord> words;
    // Weights 0 to 39, so k39 has the highest weight.
    for (int i = 0; i < 40; ++i) words.push_back({"k" + std::to_string(i), 0, uint16_t(i), i, 0});
    writeSuggestLists(dir.str(), 3, buildSuggestLists(1, words));
    // A null second argument is accepted just as "" is.
    ASSERT_EQ(qx_suggest_init(dir.str().c_str(), nullptr, 3), 1);
    auto found = lookup("k");
    ASSERT_EQ(found.size(), 15u);
    EXPECT_EQ(found.front(), "k39");
    qx_suggest_destroy();
    EXPECT_EQ(lookup("k").size(), 0u);  // nothing open
}

// Each broken list is refused, deleted as a whole, and reports revision 0.
TEST(SuggestOpen, BrokenListsAreDeleted) {
    enum Damage { kNone, kNoLong, kNoIndex, kShortTooLong, kIndexRangeOutside, kIndexTooShort };
    for (Damage damage : {kNone, kNoLong, kNoIndex, kShortTooLong, kIndexRangeOutside, kIndexTooShort}) {
        TempDir dir;
        SuggestLists lists = buildSuggestLists(9, sampleWords());
        std::string base = dir.str() + "/sw2_5";
        // Adds one 24-byte record more than the index covers.
        if (damage == kShortTooLong) lists.shortList.resize(lists.shortList.size() + 24);
        // the first key's empty long range moved past the end of the long file
        if (damage == kIndexRangeOutside) lists.index[4 + 7] = lists.index[4 + 9] = 3;
        // An index cut to 3 bytes.
        if (damage == kIndexTooShort) lists.index.resize(3);
        writeSuggestLists(dir.str(), 5, lists);
        if (damage == kNoLong) std::filesystem::remove(base + "_l");
        if (damage == kNoIndex) std::filesystem::remove(base + "_index");

        bool good = damage == kNone;
        // Revision 9 comes from buildSuggestLists(9, ...). A broken list must report 0 and must
        // not open.
        EXPECT_EQ(qx_suggest_get_revision(dir.str().c_str(), 5), good ? 9u : 0u) << damage;
        EXPECT_EQ(qx_suggest_init(dir.str().c_str(), "", 5), good ? 1 : 0) << damage;
        qx_suggest_destroy();
        // A good list keeps all three files. For a broken one, each file must be gone, including
        // those that were never damaged.
        for (const char* suffix : {"_index", "_s", "_l"})
            EXPECT_EQ(std::filesystem::exists(base + suffix), good) << damage << suffix;
    }
}

}  // namespace
