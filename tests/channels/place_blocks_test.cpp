// The dynamic-data blocks of a place's detail: heights, rows, the more row and taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/dynamic_poi_base_table.h"
#include "channels/screens/film_table_view.h"
#include "channels/screens/group_purchase_table_view.h"
#include "context/kovra_map_init.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/label.h"
#include "tests/channels/channel_views_fixture.h"

namespace {

// Records each delegate callback in arrival order, so a test can check what every tapped cell
// reported. A null deal or film entry is what a more row reports.
struct Taps : DynamicPoiDelegate {
    std::vector<std::string> places;
    std::vector<std::shared_ptr<ChannelRecord>> deals;
    std::vector<std::shared_ptr<Film>> films;
    std::vector<int> coupons;
    void dyPoiCellClicked(const std::string& index) override { places.push_back(index); }
    void dyGroupPurchase(const std::shared_ptr<ChannelRecord>& deal) override { deals.push_back(deal); }
    void dyCouponCellClicked(int index) override { coupons.push_back(index); }
    void dyFilmCellClicked(const std::shared_ptr<Film>& film) override { films.push_back(film); }
};

// Label texts under root, gathered by the channel fixture's helper.
std::vector<std::string> texts(kit::View& root) { return channels_testing::labelTexts(root, true); }

class PlaceBlocksTest : public channels_testing::ChannelViewsFixture {
protected:
    // Registers partner 1 under the key "1" in the context's partner registry. Deals whose
    // dataSource is 1 then show a "本单来自" line, and a source that is not registered shows none.
    explicit PlaceBlocksTest(bool tablet = false) : ChannelViewsFixture(tablet) {
        auto partner = std::make_shared<GroupPurchaseCorp>();
        partner->corpId = 1;
        partner->name = "柚团";
        context->groupPurchaseCorpList()->groupPurchaseCorpDic["1"] = partner;
    }
    // Only the first deal has source 1; every other deal has 99, which is not registered. So only
    // row 0 carries the partner line.
    static std::vector<std::shared_ptr<ChannelRecord>> deals(int count) {
        std::vector<std::shared_ptr<ChannelRecord>> out;
        for (int n = 0; n < count; ++n) {
            auto deal = std::make_shared<GroupPurchase>();
            deal->introduction = "团购" + std::to_string(n);
            deal->price = "88";
            deal->originalPrice = "128";
            deal->dataSource = n == 0 ? 1 : 99;
            out.push_back(deal);
        }
        return out;
    }
    // Each film carries a distance of "500m", so the film test can check that the block does not
    // display it.
    static std::vector<std::shared_ptr<DataListItem>> films(int count) {
        std::vector<std::shared_ptr<DataListItem>> out;
        for (int n = 0; n < count; ++n) {
            auto film = std::make_shared<Film>();
            film->name = "影片" + std::to_string(n);
            film->filmNews->distance = "500m";
            out.push_back(film);
        }
        return out;
    }

    // Shared so that blocks can take it as their delegate. The gone-screen test shows that a block
    // does not keep its delegate alive.
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(PlaceBlocksTest, SummaryRowsAre45HighAndReportTheirPosition) {
    struct Case {
        std::vector<std::string> strings;
        int rows;
    };
    // The strings are read in groups of three, and each complete group is one row. An empty list
    // gives 0 rows, 3 strings give 1, 7 give 2 (the lone "x" is dropped), and 5 give 1 (the
    // partial group is dropped).
    const Case cases[] = {{{}, 0}, {{"2", "13", "演出甲"}, 1}, {{"0", "13", "甲", "4", "13", "乙", "x"}, 2},
                          {{"0", "14", "a", "1", "14"}, 1}};
    for (const Case& c : cases) {
        auto table = std::make_shared<DynamicPoiBaseTable>(kit::Rect(0, 0, 300, 0), c.strings, taps);
        EXPECT_EQ(table->cellCount(), c.rows);
        // Each row is 45 high plus 3 extra, e.g. 2 rows give 93. The height array holds one entry
        // more than the row count.
        EXPECT_FLOAT_EQ(table->totalHeight(), 45.f * static_cast<float>(c.rows) + 3);
        EXPECT_EQ(table->cellHeightArray().size(), static_cast<size_t>(c.rows) + 1);
    }
    auto table = std::make_shared<DynamicPoiBaseTable>(kit::Rect(0, 0, 300, 0),
                                                       std::vector<std::string>{"2", "13", "演出甲", "5", "14", ""}, taps);
    auto cell = table->cellAt(0);
    EXPECT_EQ(cell->textLabel()->text, "演出甲");
    EXPECT_TRUE(cell->imageView()->image);
    // Tapping row 1 reports the first string of the second group, "5", not the row's index.
    table->tableDelegate.lock()->didSelectRow(*table, {0, 1});
    EXPECT_EQ(taps->places, (std::vector<std::string>{"5"}));
    auto coupons = std::make_shared<DynamicCouponTableView>(kit::Rect(0, 0, 300, 0),
                                                            std::vector<std::string>{"3", "22", "满减"}, taps);
    // The coupon table reports the first string of its group as an int, 3.
    coupons->tableDelegate.lock()->didSelectRow(*coupons, {0, 0});
    EXPECT_EQ(taps->coupons, (std::vector<int>{3}));
    // An image exists for type 22 but not for type 4.
    EXPECT_FALSE(DynamicPoiBaseTable::getImageWithDty(4));
    EXPECT_TRUE(DynamicPoiBaseTable::getImageWithDty(22));
}

TEST_F(PlaceBlocksTest, FourDealsShowThreeAndAMoreRowUntilItIsTapped) {
    auto block = std::make_shared<GroupPurchaseTableView>(kit::Rect(0, 0, 300, 0), deals(4), taps);
    EXPECT_TRUE(block->needShowMoreButton());
    EXPECT_EQ(block->rowCount(), 4);
    // Three deal rows of 60, the more row of 45 and a further 45 make 270.
    EXPECT_FLOAT_EQ(block->totalHeight(), 3 * 60 + 45 + 45);
    EXPECT_FLOAT_EQ(block->rowHeightAt(3), 45);
    EXPECT_EQ(texts(*block->cellAt(3)), (std::vector<std::string>{"全部4条团购"}));
    EXPECT_EQ(texts(*block->cellAt(0)), (std::vector<std::string>{"团购0", "88元", "128元", "本单来自：柚团"}));
    EXPECT_EQ(texts(*block->cellAt(1)), (std::vector<std::string>{"团购1", "88元", "128元"})) << "partner 99 is not listed";

    // The more row: the block asks to be reloaded and resized, nothing is opened.
    block->tableDelegate.lock()->didSelectRow(*block, {0, 3});
    // The more-row tap reaches dyGroupPurchase with a null record instead of a deal.
    ASSERT_EQ(taps->deals.size(), 1u);
    EXPECT_FALSE(taps->deals[0]);
    // The height already counts four deal rows (4 × 60 + 45 = 285) before the table is reloaded.
    EXPECT_FLOAT_EQ(block->totalHeight(), 4 * 60 + 45);
    // After the reload there are still four rows, but the fourth is now a deal and no more button
    // is wanted.
    block->reloadTable();
    EXPECT_EQ(block->rowCount(), 4);
    EXPECT_FALSE(block->needShowMoreButton());
    EXPECT_FLOAT_EQ(block->totalHeight(), 285);
    // The same row tapped again now hands over the fourth deal.
    block->tableDelegate.lock()->didSelectRow(*block, {0, 3});
    EXPECT_TRUE(std::dynamic_pointer_cast<GroupPurchase>(taps->deals.back()));

    // Three deals need no more row: 3 × 60 + 45 = 225.
    auto three = std::make_shared<GroupPurchaseTableView>(kit::Rect(0, 0, 300, 0), deals(3), taps);
    EXPECT_FALSE(three->hasMore());
    EXPECT_FLOAT_EQ(three->totalHeight(), 3 * 60 + 45);
}

TEST_F(PlaceBlocksTest, ExactlyThreeFilmsHaveNoMoreRowAndAFourthAddsIt) {
    auto three = std::make_shared<FilmTableView>(kit::Rect(0, 0, 300, 0), films(3), taps);
    EXPECT_EQ(three->rowCount(), 3);
    // On a phone, film rows are 86 high; exactly three films give 3 × 86 + 45 = 303, with no more
    // row.
    EXPECT_FLOAT_EQ(three->totalHeight(), 3 * 86 + 45);
    auto texts0 = texts(*three->cellAt(0));
    EXPECT_EQ(texts0.front(), "影片0");
    EXPECT_EQ(std::count(texts0.begin(), texts0.end(), "500m"), 0) << "the block shows no distance";
    auto four = std::make_shared<FilmTableView>(kit::Rect(0, 0, 300, 0), films(4), taps);
    // With a fourth film, row 3 becomes the more row "更多电影".
    EXPECT_EQ(texts(*four->cellAt(3)), (std::vector<std::string>{"更多电影"}));
    // A film row reports its film, and the more row reports null; both land in taps->films in
    // order.
    four->tableDelegate.lock()->didSelectRow(*four, {0, 1});
    four->tableDelegate.lock()->didSelectRow(*four, {0, 3});
    ASSERT_EQ(taps->films.size(), 2u);
    EXPECT_EQ(taps->films[0]->name, "影片1");
    EXPECT_FALSE(taps->films[1]);
    // After the more-row tap the height covers four film rows: 4 × 86 + 45 = 389.
    EXPECT_FLOAT_EQ(four->totalHeight(), 4 * 86 + 45);
}

TEST_F(PlaceBlocksTest, ABlockWhoseScreenIsGoneTellsNobody) {
    // What the screen hears outlives the screen, so a tap reaching it after it is gone shows.
    auto heard = std::make_shared<int>(0);
    struct Screen : Taps {
        std::shared_ptr<int> heard;
        void dyGroupPurchase(const std::shared_ptr<ChannelRecord>&) override { ++*heard; }
    };
    auto screen = std::make_shared<Screen>();
    screen->heard = heard;
    auto block = std::make_shared<GroupPurchaseTableView>(kit::Rect(0, 0, 300, 0), deals(2), screen);
    block->tableDelegate.lock()->didSelectRow(*block, {0, 0});
    ASSERT_EQ(*heard, 1);
    // The weak pointer shows whether the block held a strong reference to its delegate.
    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired()) << "the block keeps its screen alive";
    // A tap after the delegate is gone reaches nobody, so the count stays at 1.
    block->tableDelegate.lock()->didSelectRow(*block, {0, 0});
    EXPECT_EQ(*heard, 1);
}

// The same fixture, built with the tablet flag set.
class TabletPlaceBlocksTest : public PlaceBlocksTest {
protected:
    TabletPlaceBlocksTest() : PlaceBlocksTest(true) {}
};

TEST_F(TabletPlaceBlocksTest, FilmRowsAre100High) {
    auto block = std::make_shared<FilmTableView>(kit::Rect(0, 0, 700, 0), films(5), taps);
    // On a tablet, film rows are 100 high: five films show three rows, the more row and a further
    // 45, giving 390.
    EXPECT_FLOAT_EQ(block->totalHeight(), 3 * 100 + 45 + 45);
}

}  // namespace
