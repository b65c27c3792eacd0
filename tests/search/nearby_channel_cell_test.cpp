// A channel cell of the nearby page: its fixed channel tables, where a title or an entry tap
// leads, the last entry's category chooser on the channel's row, and a chosen category's name.
#include <gtest/gtest.h>

#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/input/merchant_type_controller.h"
#include "search/screens/input/merchant_type_data_source.h"
#include "search/screens/nearby/channel_cell_view.h"
#include "tests/search/nearby_world.h"

namespace {

using namespace nearby_testing;

// The delegate records each name it is given, in order, so the tests can check both the count and
// the value.
struct ChannelPicked : ChannelCellViewDelegate {
    std::vector<std::string> names;
    void SelectedChannelWithName(const std::string& name) override { names.push_back(name); }
};

class NearbyChannelCellTest : public ::testing::Test {
protected:
    std::shared_ptr<ChannelCellView> show(const std::string& channel, std::vector<std::string> entries) {
        // The cell keeps its own size, moved to y = 80, and is added to the root view of the
        // nearby world.
        auto cell = ChannelCellView::initWithDelegate(picked, channel, std::move(entries));
        cell->setFrame(kit::Rect(0, 80, cell->frame().size.width, cell->frame().size.height));
        w.root->view()->addSubview(cell);
        w.world.driver.settle(1);
        return cell;
    }
    // A reference to the world's record list, so `clear()` empties the list the cell writes to.
    std::vector<std::string>& records() { return w.world.services->records; }

    NearbyWorld w;
    // The fixture owns the delegate passed to each cell, so it outlives every cell a test shows.
    std::shared_ptr<ChannelPicked> picked = std::make_shared<ChannelPicked>();
};

TEST_F(NearbyChannelCellTest, EveryChannelHasItsColourIconAndCategoryRow) {
    struct Case {
        const char* channel;
        unsigned colour;
        const char* icon;
        int row;
    };
    // Ten channels, each with colour, icon and row. "教育培训" appears only in the location table,
    // with row 2 and no colour, so that table has 11 entries against 10.
    const Case cases[] = {
        {"美食", 0xF2843A, "channel_title_foodImage", 0},      {"酒店", 0x747CCB, "channel_title_hotelImage", 4},
        {"娱乐", 0xE95147, "channel_title_entertainmentImage", 1}, {"交通", 0x1ABB9C, "channel_title_trafficImage", 9},
        {"购物", 0x3497DA, "channel_title_shoppingImage", 3},  {"旅游", 0x2ECB71, "channel_title_travelImage", 5},
        {"银行", 0x34495E, "channel_title_bankImage", 8},      {"丽人", 0xE46AA1, "channel_title_beautyImage", 6},
        {"运动", 0x00A0EC, "channel_title_sportImage", 7},     {"医疗", 0xDE1A11, "channel_title_medicalImage", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(ChannelCellView::titleColorDic().at(c.channel), c.colour);
        EXPECT_EQ(ChannelCellView::titleImageDic().at(c.channel), c.icon);
        EXPECT_EQ(ChannelCellView::titleLocationDic().at(c.channel), c.row);
    }
    EXPECT_EQ(ChannelCellView::titleColorDic().size(), 10u);
    EXPECT_EQ(ChannelCellView::titleImageDic().size(), 10u);
    EXPECT_EQ(ChannelCellView::titleLocationDic().at("教育培训"), 2);
    EXPECT_EQ(ChannelCellView::titleColorDic().count("教育培训"), 0u);
    EXPECT_EQ(ChannelCellView::titleLocationDic().size(), 11u);
}

TEST_F(NearbyChannelCellTest, TheTitleIconStandsClearOfTheLine) {
    for (const auto& [channel, key] : ChannelCellView::titleImageDic()) {
        SCOPED_TRACE(channel);
        // Each channel gets a cell with the single entry "更多". The cell is removed at the end of
        // the pass so the next cell's views are searched alone.
        auto cell = show(channel, {"更多"});
        const kit::ImageView* icon = nullptr;
        const kit::ImageView* line = nullptr;
        auto showing = [](const kit::View* view, const std::string& name) -> const kit::ImageView* {
            auto* image = dynamic_cast<const kit::ImageView*>(view);
            return image && image->image && image->image->name() == name ? image : nullptr;
        };
        // The line is looked for among the cell's direct subviews and the icon one level deeper.
        // When several match, the last one found is kept.
        for (const auto& sub : cell->subviews()) {
            if (auto* view = showing(sub.get(), "lineImage")) line = view;
            for (const auto& inner : sub->subviews())
                if (auto* view = showing(inner.get(), key)) icon = view;
        }
        ASSERT_TRUE(icon && line);
        // Only the icon's rect is converted into the cell's coordinates, because the line's frame
        // is already in them as a direct subview.
        const kit::Rect at = icon->convertRectTo(icon->bounds(), cell.get());
        EXPECT_LE(at.maxX(), line->frame().minX());
        cell->removeFromSuperview();
    }
}

TEST_F(NearbyChannelCellTest, TheTitleAndTheEntriesSearchTheirNamesAndTheLastOneOpensTheChooser) {
    auto cell = show("酒店", {"快捷酒店", "星级酒店", "更多"});
    // The cell's height is 28 + 40, and the frame adds 16 more: 84.
    EXPECT_FLOAT_EQ(cell->viewTotalHeight(), 28 + 40);
    EXPECT_FLOAT_EQ(cell->frame().size.height, 28 + 40 + 16);
    struct Case {
        const char* tap;
        std::vector<std::string> names;
    };
    // Tapping the title or an entry gives its name to the delegate and logs "LAF-" + name, for
    // example "LAF-星级酒店".
    for (const Case& c : {Case{"酒店", {"酒店"}}, Case{"星级酒店", {"星级酒店"}}}) {
        SCOPED_TRACE(c.tap);
        records().clear();
        picked->names.clear();
        ASSERT_TRUE(w.world.driver.tapText(c.tap));
        EXPECT_EQ(picked->names, c.names);
        EXPECT_EQ(records(), std::vector<std::string>{std::string("LAF-") + c.tap});
    }

    records().clear();
    picked->names.clear();
    // The last entry opens the chooser instead, with no delegate call and no record. Its main row
    // is 4, the row "酒店" has in `titleLocationDic`.
    ASSERT_TRUE(w.world.driver.tapText("更多"));
    w.world.driver.settle(1);
    auto chooser = std::dynamic_pointer_cast<MerchantTypeController>(w.nav->topViewController());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(cell->merchantTypeDataSource());
    EXPECT_EQ(chooser->dataSource(), cell->merchantTypeDataSource());
    EXPECT_EQ(cell->merchantTypeDataSource()->mainSelectedRow(), 4);
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(picked->names.empty());
}

TEST_F(NearbyChannelCellTest, AChosenCategoryIsSearchedWithoutTheWordForAll) {
    auto cell = show("美食", {"火锅", "更多"});
    ASSERT_TRUE(w.world.driver.tapText("更多"));
    w.world.driver.settle(1);
    ASSERT_TRUE(cell->merchantTypeDataSource());
    struct Case {
        int main, sub;
        std::string name;
    };
    // Row 0 of the local tree is 美食 with "美食全部" first; a row without a title sends nothing.
    for (const Case& c : {Case{0, 0, "美食"}, Case{0, 1, "火锅"}, Case{0, -1, "美食"}, Case{99, 0, ""}}) {
        SCOPED_TRACE(std::to_string(c.main) + "/" + std::to_string(c.sub));
        picked->names.clear();
        cell->filterFinishedWithMainIndex(c.main, c.sub);
        EXPECT_EQ(picked->names, c.name.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.name});
    }
}

}  // namespace
