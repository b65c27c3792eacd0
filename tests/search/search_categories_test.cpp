// The nearby categories: defaults until the user ticks one, flags kept in file order, and the
// screen where they are ticked.
#include <gtest/gtest.h>

#include "kit/ui/controls/button.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/nearby/custom_category_view_controller.h"
#include "search/screens/nearby/local_search_data_source.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// MapScreenWorld supplies the UI driver and the services whose records the grid test reads.
class SearchCategoriesTest : public ::testing::Test {
protected:
    MapScreenWorld world;
};

// With no user file there are 24 defaults with 8 ticked, and index 24 is past the end, so it gives
// nullopt rather than a name.
TEST_F(SearchCategoriesTest, DefaultsInFileOrderUntilTheFirstTickWritesTheWholeList) {
    LocalSearchDataSource source;
    ASSERT_EQ(source.categoryArray().size(), 24u);
    EXPECT_EQ(source.getCategoryNameAtIndex(0), "买团购");
    EXPECT_EQ(source.getCategoryNameAtIndex(23), "酒吧");
    EXPECT_EQ(source.getCategoryNameAtIndex(24), std::nullopt);
    EXPECT_EQ(source.getSelectedCategoryNum(), 8);
    EXPECT_FALSE(std::filesystem::exists(LocalSearchDataSource::userCategoryPath()));

    // The first tick writes the whole 24-entry list to the user file, not just the one change.
    source.setCategoryValue(true, 10);  // 网吧
    ASSERT_TRUE(std::filesystem::exists(LocalSearchDataSource::userCategoryPath()));
    // A fresh source reads the written file: still 24 entries, now with index 10 ticked.
    LocalSearchDataSource again;
    EXPECT_EQ(again.categoryArray().size(), 24u);
    EXPECT_TRUE(again.isSelectedCategoryAtIndex(10));
    // Chosen ones carry their index in the whole list, not among the chosen.
    auto chosen = again.getSelectedCategoryArray();
    // The 8 defaults plus index 10 make 9, ordered by list index, so "网吧" at 10 comes after "ATM"
    // at 7.
    ASSERT_EQ(chosen.size(), 9u);
    EXPECT_EQ(chosen[8], (std::pair<std::string, int>{"网吧", 10}));
    EXPECT_EQ(chosen[7], (std::pair<std::string, int>{"ATM", 7}));

    // The categories also fall into 10 groups; the first, "美食", holds 7 of them.
    auto groups = again.channelGroups();
    ASSERT_EQ(groups.size(), 10u);
    EXPECT_EQ(groups[0].first, "美食");
    EXPECT_EQ(groups[0].second.size(), 7u);
}

TEST_F(SearchCategoriesTest, AnEmptyOrDamagedUserFileFallsBackToTheDefaults) {
    // An empty array and unparseable bytes both lead back to the 24 defaults.
    for (std::string_view bytes : {std::string_view("<plist><array></array></plist>"), std::string_view("garbage")}) {
        kit::writeFileAtomically(LocalSearchDataSource::userCategoryPath(), bytes);
        EXPECT_EQ(LocalSearchDataSource().categoryArray().size(), 24u);
    }
}

TEST_F(SearchCategoriesTest, TheGridOfThreeColumnsAndItsToggles) {
    auto source = std::make_shared<LocalSearchDataSource>();
    auto screen = std::make_shared<CustomCategoryViewController>(source);
    auto nav = std::make_shared<kit::NavigationController>(screen);
    world.driver.setRoot(nav);
    world.driver.settle(1);
    struct Case {
        int index;
        kit::Rect rect;
    };
    // Three columns at x 16, 120 and 224 (104 apart), rows 56 apart starting at y 36, each cell 80
    // by 40; index 23 falls in row 7, column 2, so y = 36 + 7 × 56 = 428.
    for (const Case& c : {Case{0, {16, 36, 80, 40}}, Case{1, {120, 36, 80, 40}}, Case{2, {224, 36, 80, 40}},
                          Case{3, {16, 92, 80, 40}}, Case{23, {224, 428, 80, 40}}})
        EXPECT_EQ(CustomCategoryViewController::getRectWithContentIndex(c.index), c.rect) << c.index;

    // The first two have no check box and take no tap.
    EXPECT_EQ(screen->checkBoxButtonDic.count(0), 0u);
    EXPECT_EQ(screen->checkBoxButtonDic.count(1), 0u);
    // Every index but the first two has a box: 24 − 2 = 22.
    ASSERT_EQ(screen->checkBoxButtonDic.size(), 22u);
    // Tapping the first label must leave no record.
    world.driver.tapText("买团购");
    EXPECT_TRUE(world.services->records.empty());

    // By its button (recorded) and by its box (not recorded).
    ASSERT_TRUE(world.driver.tapText("看电影"));
    EXPECT_FALSE(screen->checkBoxButtonDic.at(2)->selected());
    EXPECT_FALSE(LocalSearchDataSource().isSelectedCategoryAtIndex(2));
    ASSERT_TRUE(world.driver.tap(*screen->checkBoxButtonDic.at(2)));
    EXPECT_TRUE(LocalSearchDataSource().isSelectedCategoryAtIndex(2));
    ASSERT_TRUE(world.driver.tapText("展览"));
    EXPECT_TRUE(LocalSearchDataSource().isSelectedCategoryAtIndex(8));
    // The two label taps account for the two records; the box tap adds none.
    EXPECT_EQ(world.services->records, (std::vector<std::string>{"LAH", "LAG"}));
}

}  // namespace
