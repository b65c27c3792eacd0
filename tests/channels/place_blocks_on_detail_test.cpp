// A place's detail with deals, films and activities: the blocks stand on the page, the deal
// rows name their partner from the seeded registry, the more row grows the block in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "channels/records/dynamic_poi_abstract.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/film_table_view.h"
#include "channels/screens/group_purchase_table_view.h"
#include "kit/base/paths.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/label.h"
#include "search/records/poi.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/source_paths.h"

namespace {

using namespace search_testing;

// Walks the view tree depth first in subview order and collects the text of every label whose text
// is not empty. A cell's result therefore lists its labels in hierarchy order, and the row checks
// below compare against that order exactly.
std::vector<std::string> texts(kit::View& root) {
    std::vector<std::string> out;
    // The walker is held in a std::function so that the lambda can call itself recursively through
    // the captured reference.
    std::function<void(kit::View&)> walk = [&](kit::View& v) {
        if (auto* l = dynamic_cast<kit::Label*>(&v); l && !l->text.empty()) out.push_back(l->text);
        for (const auto& child : v.subviews()) walk(*child);
    };
    walk(root);
    return out;
}

// The rich place with four deals of the seeded partners 1000 and 1001.
std::shared_ptr<Poi> placeWithDeals() {
    // Starts from the shared rich place and puts the four deals built here at the front of its
    // dynamic list.
    auto poi = testing_support::richPlace();
    std::vector<std::shared_ptr<DynamicPoiAbstract>> deals;
    for (int n = 0; n < 4; ++n) {
        auto entry = std::make_shared<DynamicPoiAbstract>();
        entry->type = DynamicPoiAbstract::kGroupPurchase;
        auto deal = std::make_shared<GroupPurchase>();
        deal->introduction = "套餐" + std::to_string(n);
        deal->price = std::to_string(50 + n);
        // n % 2 alternates the partner: deals 0 and 2 get 1000, and deals 1 and 3 get 1001. This
        // is why row 1, and later row 3, show the second partner's name.
        deal->dataSource = 1000 + n % 2;
        entry->result = deal;
        deals.push_back(entry);
    }
    // Any group purchases the rich place already carries are removed first. That leaves exactly
    // these four deals, so the more row counts four.
    auto& list = poi->dyPoiAbstractArray;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& a) { return a->type == DynamicPoiAbstract::kGroupPurchase; }),
               list.end());
    list.insert(list.begin(), deals.begin(), deals.end());
    return poi;
}

class PlaceBlocksOnDetailTest : public SearchScreenTest {};

TEST_F(PlaceBlocksOnDetailTest, DealsNameTheirPartnerAndTheMoreRowGrowsTheBlockInPlace) {
    // A Pango measurer lays out label text for real, so the block heights checked below come from
    // measured text.
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto screen = std::make_shared<CommonPoiDetailController>(placeWithDeals(), false, true);
    navigation().pushViewController(screen, false);
    // Lets the pushed detail screen build and lay out its views before they are inspected.
    ui().settle(1);
    auto view = screen->commonPoiDetailView;
    // Every later step dereferences these five views, so the test stops here if any is missing.
    ASSERT_TRUE(view && view->groupPurchaseTable && view->grouponBorderView && view->filmTable && view->dynamicPoiBorderView);
    auto deals = view->groupPurchaseTable;
    EXPECT_EQ(texts(*deals->cellAt(0)), (std::vector<std::string>{"套餐0", "50元", "本单来自：柚团网"}));
    EXPECT_EQ(texts(*deals->cellAt(1)), (std::vector<std::string>{"套餐1", "51元", "本单来自：乐拼团"}));
    // Four deals show three deal rows, and the fourth row becomes the more row carrying the total
    // count.
    EXPECT_EQ(texts(*deals->cellAt(3)), (std::vector<std::string>{"全部4条团购"}));
    // 270 = 3 deal rows of 60 + the more row of 45 + a further 45, the same sum the block test
    // checks on its own.
    EXPECT_FLOAT_EQ(deals->frame().size.height, 270);

    // Scrolls the page so the deal block's border sits 8 points below the top, which frames the
    // blocks in the screenshot.
    view->scrollView()->setContentOffset({0, view->grouponBorderView->frame().origin.y - 8}, false);
    ui().settle(1);
    std::filesystem::create_directories(testing_support::screenshotDir());
    // The picture is kept for looking at; the test only checks that it was written.
    EXPECT_TRUE(ui().screenshot(testing_support::screenshotDir() + "/channel_list_blocks.png"));

    // The more row: no screen is pushed; the block and the page below it grow by 15 points.
    const size_t depth = navigation().viewControllers().size();
    // The block height and the film block's position are taken before the tap, so the growth can
    // be measured against them.
    const float blockHeight = view->grouponBorderView->frame().size.height;
    const float filmY = view->filmBorderView->frame().origin.y;
    // Row 3 of section 0 is the more row; the tap goes through the table delegate, the same path a
    // user's touch takes.
    deals->tableDelegate.lock()->didSelectRow(*deals, {0, 3});
    ui().settle(1);
    EXPECT_EQ(navigation().viewControllers().size(), depth);
    // 285 = 4 deal rows of 60 + 45. Turning the 45-point more row into a 60-point deal row is the
    // 15-point growth, and it shows on the border and on the film block below.
    EXPECT_FLOAT_EQ(deals->frame().size.height, 285);
    EXPECT_FLOAT_EQ(view->grouponBorderView->frame().size.height, blockHeight + 15);
    EXPECT_FLOAT_EQ(view->filmBorderView->frame().origin.y, filmY + 15);
    // Row 3 now shows the fourth deal, whose source 1001 names the same partner as row 1.
    EXPECT_EQ(texts(*deals->cellAt(3)), (std::vector<std::string>{"套餐3", "53元", "本单来自：乐拼团"}));

    // A deal row opens the deal.
    deals->tableDelegate.lock()->didSelectRow(*deals, {0, 2});
    ui().settle(1);
    // Opening a deal pushes exactly one screen onto the navigation stack.
    EXPECT_EQ(navigation().viewControllers().size(), depth + 1);
    auto codes = records();
    // The deal tap must also leave "SER" among the recorded codes.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "SER"), codes.end());
}

}  // namespace
