/*
 * Tests qx_suggest_apply_update, which reads a package file named after the city number and
 * rewrites the stored index, short and long lists for that city. A package built with first
 * argument 0 replaces the whole list. One built with 1 carries difference operations applied to
 * the stored short list. Each success must leave a list that qx_suggest_get_revision reports and
 * qx_suggest_init opens. Damaged packages and differences that do not fit must return 0 and leave
 * the stored files byte for byte as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/qx_suggest.h"
#include "tests/support/suggest_builder.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

const int kCity = 31;

// Type 0, value_a equal to the weight, value_b 0.
SuggestWord word(const std::string& text, uint16_t weight) { return {text, 0, weight, weight, 0}; }

// Concatenates one short-list record per word, each with weight 1.
std::vector<uint8_t> shortRecords(std::initializer_list<const char*> words) {
    std::vector<uint8_t> out;
    for (const char* w : words) {
        auto r = suggestRecord(word(w, 1), false);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

class SuggestUpdate : public ::testing::Test {
protected:
    std::string folder() const { return dir.str(); }
    std::string path(const std::string& name) const { return dir.str() + "/" + name; }
    std::string listPath(const char* suffix) const {
        return path("sw2_" + std::to_string(kCity) + suffix);
    }
    void storeList(const SuggestLists& lists) { writeSuggestLists(folder(), kCity, lists); }
    void storePackage(const std::vector<uint8_t>& bytes) {
        // The package file is named by the city number alone, with no prefix.
        writeFileBytes(path(std::to_string(kCity)), bytes);
    }
    std::vector<uint8_t> shortList() const { return readFileBytes(listPath("_s")); }
    TempDir dir;
};

TEST_F(SuggestUpdate, FullPackageReplacesTheList) {
    storeList(buildSuggestLists(1, {word("old", 1)}));
    SuggestLists next = buildSuggestLists(2, {word("new", 4), word("news", 3), word("n-long-word-here", 2)});
    storePackage(suggestPackage(0, next.index, next.shortList, next.longList));

    // The package's new lists replace the stored ones, which must now report revision 2.
    EXPECT_EQ(qx_suggest_apply_update(kCity, folder().c_str()), 1);
    EXPECT_EQ(qx_suggest_get_revision(folder().c_str(), kCity), 2u);
    ASSERT_EQ(qx_suggest_init(folder().c_str(), "", kCity), 1);
    int hit = 0;
    // "ne" finds new and news but not n-long-word-here. "o" finds nothing, because old is gone.
    EXPECT_EQ(qx_suggest_get_words("ne", QX_SUGGEST_TYPE_ANY, &hit), 2);
    EXPECT_EQ(qx_suggest_get_words("o", QX_SUGGEST_TYPE_ANY, &hit), 0);
    qx_suggest_destroy();
}

// A damaged package is refused and the stored list stays as it was.
TEST_F(SuggestUpdate, DamagedPackagesChangeNothing) {
    SuggestLists next = buildSuggestLists(2, {word("new", 4)});
    auto good = suggestPackage(0, next.index, next.shortList, next.longList);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto withExtraByte = good;
    withExtraByte.push_back(0);
    cases.push_back({"one byte more than stated", withExtraByte});
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // Only the first 20 bytes; the damaged bytes below all lie past them.
    cases.push_back({"head only", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    auto badMagic = good;
    badMagic[20] ^= 1;
    cases.push_back({"magic", badMagic});
    auto badVersion = good;
    badVersion[22] = 2;
    cases.push_back({"byte 22", badVersion});
    auto badStream = good;
    badStream[30] ^= 0x55;
    cases.push_back({"stream", badStream});
    auto longerParts = good;
    longerParts[12] += 24;  // the short part said to be one record longer than inflated
    cases.push_back({"parts longer than data", longerParts});
    auto shorterParts = good;
    shorterParts[8] -= 1;  // data inflates to more than the parts
    cases.push_back({"data longer than parts", shorterParts});
    cases.push_back({"no package", {}});

    SuggestLists stored = buildSuggestLists(1, {word("old", 1)});
    for (const auto& c : cases) {
        // Each case starts from the same stored list and from either no package or exactly its
        // own.
        storeList(stored);
        std::filesystem::remove(path(std::to_string(kCity)));
        if (!c.bytes.empty()) storePackage(c.bytes);
        EXPECT_EQ(qx_suggest_apply_update(kCity, folder().c_str()), 0) << c.name;
        EXPECT_EQ(readFileBytes(listPath("_index")), stored.index) << c.name;
        EXPECT_EQ(shortList(), stored.shortList) << c.name;
        // A refused update must not leave its temporary index behind.
        EXPECT_FALSE(std::filesystem::exists(listPath("_index.tmp"))) << c.name;
    }
}

TEST_F(SuggestUpdate, DifferencesEditTheOldList) {
    auto old = shortRecords({"r0", "r1", "r2", "r3", "r4"});
    struct Case {
        const char* name;
        std::vector<SuggestDiffOp> ops;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"delete 3 at 2", {{2, 2, 3, {}}}, shortRecords({"r0", "r1"})},
        {"insert 2 at 1", {{1, 1, 2, shortRecords({"n0", "n1"})}},
         shortRecords({"r0", "n0", "n1", "r1", "r2", "r3", "r4"})},
        {"insert at end", {{5, 1, 1, shortRecords({"n0"})}},
         shortRecords({"r0", "r1", "r2", "r3", "r4", "n0"})},
        {"replace and ignore", {{1, 2, 1, {}}, {2, 1, 1, shortRecords({"n0"})}, {3, 7, 9, {}}},
         shortRecords({"r0", "n0", "r2", "r3", "r4"})},
    };
    for (const auto& c : cases) {
        // The stored list is at revision 1 with no long records. The first four index bytes hold
        // the revision, little-endian, as the 2 read back below shows.
        storeList({{1, 0, 0, 0}, old, {}});
        // The new index describes the patched list, so the result opens as a consistent list.
        std::vector<uint8_t> index = {2, 0, 0, 0, 'r', 0, 0, 0, uint8_t(c.expected.size() / 24), 0, 0, 0, 0, 0};
        storePackage(suggestPackage(1, index, suggestDiff(c.ops), {}));
        EXPECT_EQ(qx_suggest_apply_update(kCity, folder().c_str()), 1) << c.name;
        EXPECT_EQ(shortList(), c.expected) << c.name;
        // The package's long part is empty, so the long file is left empty as well.
        EXPECT_EQ(readFileBytes(listPath("_l")), std::vector<uint8_t>{}) << c.name;
        EXPECT_EQ(qx_suggest_get_revision(folder().c_str(), kCity), 2u) << c.name;
    }
}

// A difference that does not fit the stored list is refused as a whole.
TEST_F(SuggestUpdate, DifferencesThatDoNotFitAreRefused) {
    auto old = shortRecords({"r0", "r1", "r2"});
    struct Case {
        const char* name;
        std::vector<uint8_t> diff;
    } cases[] = {
        {"delete past the end", suggestDiff({{2, 2, 2, {}}})},
        {"position past the end", suggestDiff({{4, 1, 1, shortRecords({"n0"})}})},
        {"insert shorter than its count", suggestDiff({{0, 1, 2, shortRecords({"n0"})}})},
        {"position going back", suggestDiff({{2, 2, 1, {}}, {1, 2, 1, {}}})},
        {"cut operation head", {0, 0, 0, 2}},
    };
    // Every case starts from the same three-record list, and on refusal the index must keep
    // revision 1.
    for (const auto& c : cases) {
        SuggestLists stored{{1, 0, 0, 0}, old, {}};
        storeList(stored);
        std::vector<uint8_t> index = {2, 0, 0, 0};
        storePackage(suggestPackage(1, index, c.diff, {}));
        EXPECT_EQ(qx_suggest_apply_update(kCity, folder().c_str()), 0) << c.name;
        EXPECT_EQ(shortList(), old) << c.name;
        EXPECT_EQ(readFileBytes(listPath("_index")), stored.index) << c.name;
    }
    // Without the list it was made for, a difference cannot apply.
    std::filesystem::remove(listPath("_s"));
    // Even an operation that deletes nothing is refused once the short list is gone.
    storePackage(suggestPackage(1, {2, 0, 0, 0}, suggestDiff({{0, 2, 0, {}}}), {}));
    EXPECT_EQ(qx_suggest_apply_update(kCity, folder().c_str()), 0);
}

}  // namespace
