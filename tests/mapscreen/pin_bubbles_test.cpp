// Result bubbles: hot levels and prices from a place, tags without repeats, hotel and
// group-purchase summaries, buttons reported with the bubble's tag.
#include <gtest/gtest.h>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "search/screens/onmap/find_pin_info_views.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "search/records/poi.h"
#include "search/records/description.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// PoiPinInfoDataSource derives hotLevel, price and tagArray from the place's description and
// dynamic abstracts. A score of 14 gives hot level 10 while 7 stays 7. A perCapita of 0 gives no
// price. The repeated type 2 in the first row yields no repeated tag. A place with no description
// and no abstracts gets 0, no price and no tags.
TEST(PinBubbles, PlaceDataFromItsRecord) {
    // A local holder for the table only; its two values are copied onto a Description.
    struct PoiDescription {
        int score = 0;
        int perCapita = 0;
    };
    struct Case {
        std::optional<PoiDescription> description;
        std::vector<int> abstracts;
        int hot;
        std::optional<std::string> price;
        std::vector<std::string> tags;
    } cases[] = {
        {PoiDescription{14, 58}, {2, 2, 24, 13, 99}, 10, "人均58元", {"groupTagImage", "showTagImage"}},
        {PoiDescription{7, 0}, {65537}, 7, std::nullopt, {"hotelTagImage"}},
        {std::nullopt, {}, 0, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        Poi poi;
        poi.name = "广州塔";
        if (c.description) {
            poi.description = std::make_shared<Description>();
            poi.description->score = c.description->score;
            poi.description->perCapita = c.description->perCapita;
        }
        // Each listed type becomes one DynamicPoiAbstract, in order.
        for (int t : c.abstracts) {
            poi.dyPoiAbstractArray.push_back(std::make_shared<DynamicPoiAbstract>());
            poi.dyPoiAbstractArray.back()->type = t;
        }
        PoiPinInfoDataSource data(poi);
        EXPECT_EQ(c.hot, data.hotLevel);
        EXPECT_EQ(c.price, data.price);
        EXPECT_EQ(c.tags, data.tagArray);
    }
}

// Records each delegate call with the index it was given, so the test can check which index the
// buttons report.
struct Clicks : MapPinInfoViewDelegate {
    void showDetailClicked(int i) override { got.push_back("detail " + std::to_string(i)); }
    void searchAroundClicked(int i) override { got.push_back("around " + std::to_string(i)); }
    void searchTrafficClicked(int i) override { got.push_back("route " + std::to_string(i)); }
    std::vector<std::string> got;
};

TEST(PinBubbles, SummariesAndButtons) {
    MapScreenWorld w;
    // No price is passed, so the category label moves to x = 8. The bubble spans the screen width.
    auto hotel = HotelPoiPinInfoView::initWithName("酒店", std::string("快捷酒店"), std::nullopt);
    bool categoryAt8 = false;
    for (const auto& v : hotel->subviews()) {
        if (auto* l = dynamic_cast<kit::Label*>(v.get()); l && l->text == "快捷酒店") categoryAt8 = l->frame().origin.x == 8;
    }
    EXPECT_TRUE(categoryAt8) << "a hotel without a price shows its category at x = 8";
    EXPECT_EQ(w.context->screenWidth(), hotel->frame().width());

    // The third argument is the old price. No label of the bubble may carry it.
    auto deal = GroupPurchasePinInfoView::initWithName("套餐", std::string("88元"), std::string("128元"));
    for (const auto& v : deal->subviews()) {
        if (auto* l = dynamic_cast<kit::Label*>(v.get())) {
            EXPECT_NE("128元", l->text) << "the old price is not shown";
        }
    }

    // Created with 3 but tagged 4. All three buttons must report 4, the tag.
    auto find = FindPinInfoView::initWithName("展览", 3);
    find->tag = 4;
    auto clicks = std::make_shared<Clicks>();
    // Without a delegate the click records nothing, which is why the expected list holds only
    // three entries.
    find->onShowDetailButtonClicked();  // no delegate: ignored
    find->delegate = clicks;
    find->onShowDetailButtonClicked();
    find->onSearchAroundButtonClicked();
    find->onSearchTrafficButtonClicked();
    EXPECT_EQ((std::vector<std::string>{"detail 4", "around 4", "route 4"}), clicks->got);
}

}  // namespace
