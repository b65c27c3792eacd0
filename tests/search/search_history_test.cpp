// The three search histories: entries newest first with the clear row last, entries with an
// address and a position, files written without the clear row, and the one-time gathering of
// the older per-city lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "search/stores/history_word_array.h"
#include "tests/protocol/request_fixture.h"

namespace {

using request_testing::RequestTest;
using WordList = HistoryWordArray::WordList;

// The text of the row every shown list ends with; files never store it.
std::string clearRow() { return AuxiliaryFunc::languageText("clearData"); }

// Reads the stored array; a missing or non-array file gives "<no array>" and a non-text entry
// gives "<not text>", so a bad read shows up in the comparison.
std::vector<std::string> stored(const std::filesystem::path& file) {
    std::vector<std::string> words;
    auto list = kit::readPropertyList(file);
    if (!list || !list->array()) return {{"<no array>"}};
    for (const auto& entry : *list->array()) words.push_back(entry.string() ? *entry.string() : "<not text>");
    return words;
}

// Each history type has its own file under documents/mapdata.
std::filesystem::path typeFile(int type) {
    return kit::Paths::documents() / "mapdata" / ("historyWord_99999_" + std::to_string(type));
}

class SearchHistoryTest : public RequestTest {
protected:
    HistoryWordArray history;
};

TEST_F(SearchHistoryTest, AddingKeepsNewestFirstOnceWithTheClearRowLast) {
    struct Case {
        std::vector<std::string> added;
        std::vector<std::string> shown;  // without the clear row
    };
    // A repeated word moves to the front and keeps one place: a, b, c, b gives b, c, a. An empty
    // word is dropped.
    const Case cases[] = {
        {{"火锅"}, {"火锅"}},
        {{"火锅", "烤鸭", "火锅"}, {"火锅", "烤鸭"}},
        {{"a", "b", "c", "b"}, {"b", "c", "a"}},
        {{"", "咖啡"}, {"咖啡"}},
    };
    for (const Case& c : cases) {
        HistoryWordArray fresh;
        // Cleared first, so each case starts from an empty list whatever an earlier case left
        // behind.
        fresh.clearAllHistoryWordWithType(0);
        for (const auto& word : c.added) fresh.addHistoryWordWithType(0, word);
        auto list = fresh.getHistoryWordWithType(0);
        std::vector<std::string> expected = c.shown;
        expected.push_back(clearRow());
        EXPECT_EQ(*list, expected) << c.added.size();
    }
    // The clear row itself is never added as a word.
    history.addHistoryWordWithType(2, "路");
    // Adding the clear row's text leaves the list unchanged.
    history.addHistoryWordWithType(2, clearRow());
    EXPECT_EQ(*history.getHistoryWordWithType(2), (WordList{"路", clearRow()}));
}

TEST_F(SearchHistoryTest, PositionEntriesCarryAddressAndPointText) {
    // An entry with a position is written name-SPERATOR-address-SPERATOR-{x, y}; with no address
    // the middle is empty. The plain "国贸" is a separate entry, so four adds give 5 rows with the
    // clear row.
    history.addHistoryWordWithType(1, "国贸", std::string("朝阳区"), {116.46f, 39.91f});
    history.addHistoryWordWithType(1, "国贸");
    history.addHistoryWordWithType(1, "西单", std::nullopt, {116.37f, 39.9f});
    // A {0, 0} position stores neither position nor address, leaving plain "天坛".
    history.addHistoryWordWithType(1, "天坛", std::string("东城"), {0, 0});
    auto list = *history.getHistoryWordWithType(1);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], "天坛");
    EXPECT_EQ(list[1], "西单-SPERATOR--SPERATOR-{116.37, 39.9}");
    EXPECT_EQ(list[2], "国贸");
    EXPECT_EQ(list[3], "国贸-SPERATOR-朝阳区-SPERATOR-{116.46, 39.91}");
    EXPECT_TRUE(HistoryWordItem::hasLocation(list[1]));
    EXPECT_FALSE(HistoryWordItem::hasAddress(list[1]));
    EXPECT_TRUE(HistoryWordItem::hasAddress(list[3]));
    EXPECT_FALSE(HistoryWordItem::hasLocation(list[0]));
    auto point = HistoryWordItem::getLocation(list[3]);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 116.46f);
    EXPECT_EQ(point->y, 39.91f);
}

TEST_F(SearchHistoryTest, WritingDropsOnlyTheClearRowAndClearingWritesAnEmptyArray) {
    history.addHistoryWordWithType(0, "甲");
    history.addHistoryWordWithType(0, "乙");
    history.writeAllHistoryWord();
    // Written newest first and without the clear row.
    EXPECT_EQ(stored(typeFile(0)), (std::vector<std::string>{"乙", "甲"}));

    // Read back by a new store and written again: unchanged.
    HistoryWordArray again;
    // Reading the file puts the clear row back, and writing it again changes nothing.
    EXPECT_EQ(*again.getHistoryWordWithType(0), (WordList{"乙", "甲", clearRow()}));
    again.writeAllHistoryWord();
    EXPECT_EQ(stored(typeFile(0)), (std::vector<std::string>{"乙", "甲"}));

    again.clearAllHistoryWordWithType(0);
    EXPECT_TRUE(again.getHistoryWordWithType(0)->empty());
    // Clearing writes an empty array rather than removing the file.
    EXPECT_EQ(stored(typeFile(0)), std::vector<std::string>{});
}

TEST_F(SearchHistoryTest, TheListIsOneObjectAndUnknownTypesDoNothing) {
    auto first = history.getHistoryWordWithType(0);
    history.addHistoryWordWithType(0, "x");
    // The same list object is returned before and after an add.
    EXPECT_EQ(first, history.getHistoryWordWithType(0));
    // Types 3 and −1 have no list: get returns null, and add and clear leave no trace.
    for (int type : {3, -1}) {
        EXPECT_EQ(history.getHistoryWordWithType(type), nullptr);
        history.addHistoryWordWithType(type, "y");
        history.clearAllHistoryWordWithType(type);
        EXPECT_EQ(history.getHistoryWordItemWithType(type), nullptr);
    }
    history.writeAllHistoryWord();
    EXPECT_FALSE(std::filesystem::exists(typeFile(3)));
}

TEST_F(SearchHistoryTest, OlderPerCityListsAreGatheredOnceWhenTheTypeHasNoFile) {
    makeContext(true);
    MapEngine& engine = *context->mapEngine();
    const int beijing = engine.getCityIdFromCityName(std::string("北京"));
    const int guangzhou = engine.getCityIdFromCityName(std::string("广州"));
    ASSERT_GT(beijing, 0);
    ASSERT_GT(guangzhou, 0);
    {
        HistoryWordArray old;
        // The older lists are per city; −3 holds the country's words, and type 2 is a separate
        // history.
        old.addHistoryWordWithCityId(-3, 0, "全国词");
        old.addHistoryWordWithCityId(beijing, 0, "北京词");
        old.addHistoryWordWithCityId(guangzhou, 0, "广州词");
        old.addHistoryWordWithCityId(guangzhou, 2, "公交词");
        old.writeAllHistoryWord();
    }
    // With no type-0 file, the next store gathers the older type-0 lists.
    ASSERT_FALSE(std::filesystem::exists(typeFile(0)));
    HistoryWordArray first;
    auto words = *first.getHistoryWordWithType(0);
    // Each older word went to the front in turn: the country list first, later cities on top.
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words.back(), clearRow());
    // Three words plus the clear row; the country word ends up at index 2, and only its place is
    // fixed here, not the order of the two city words.
    EXPECT_EQ(words[2], "全国词");
    EXPECT_NE(std::find(words.begin(), words.end(), "北京词"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "广州词"), words.end());
    // Clearing writes type 0's own file, which stops later stores from gathering the older lists
    // again.
    first.clearAllHistoryWordWithType(0);

    // Once the type's own file exists, the older lists are never read again.
    HistoryWordArray later;
    EXPECT_TRUE(later.getHistoryWordWithType(0)->empty());
    // Type 2 had no file of its own either, so its older word is gathered.
    EXPECT_EQ(*later.getHistoryWordWithType(2), (WordList{"公交词", clearRow()}));
}

}  // namespace
