// The place detail view: its blocks, their order and growth, the top block's texts, the bottom
// bar and the review stamps, fed by a data source the tests fill.
#include <gtest/gtest.h>

#include "account/screens/ruza_radu_view.h"

#include "account/records/user_info.h"
#include "channels/screens/merchant_info_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "channels/records/channel_records.h"
#include "channels/screens/signature_dishes_table.h"
#include "kit/runloop/clock.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "search/screens/detail/poi_character_field_view.h"
#include "search/screens/detail/poi_detail_base_view.h"
#include "tests/app/light_context.h"
#include "tests/search/detail/fake_detail_source.h"
#include "tests/support/ui_driver.h"

namespace {

using detail_testing::FakeDetailSource;

// The bottom edge of a view in its parent's coordinates, used by every placed-below check.
float maxY(const kit::View& v) { return v.frame().origin.y + v.frame().size.height; }

// Each test fills the FakeDetailSource first and then builds a view from it; the LightContext
// supplies the context whose login, skin and screen size the views read.
class DetailViewTest : public ::testing::Test {
protected:
    // env is declared before context, so it is already built when make is called here.
    DetailViewTest() { context = &env.make(); }

    // Builds a view of type V over the shared source; addSecondPartView lays out the blocks below
    // the top view, and passing false keeps only the top view for tests that look at it alone.
    template <class V = PoiDetailBaseView>
    std::shared_ptr<V> build(bool secondPart = true) {
        auto view = PoiDetailBaseView::initWithDataSource<V>(source, {});
        if (secondPart) view->addSecondPartView();
        return view;
    }
    void logIn(bool in) { context->userInfo()->sessionId = in ? std::optional<std::string>("s1") : std::nullopt; }

    testing_support::UiDriver ui;
    testing_support::LightContext env;
    KovraMapInit* context = nullptr;
    std::shared_ptr<FakeDetailSource> source = std::make_shared<FakeDetailSource>();
};

// The show and the exhibition both go into the one dynamic block, which stays first and starts at
// secondPartY; its height, 45 + 48 + 48 = 141, is the title plus two summary tables. The group
// purchase block follows it and ends up 7 below the dynamic block's final bottom.
TEST_F(DetailViewTest, DynamicTypesShareOneActivityBlockAndMoveTheBlocksAfterIt) {
    source->tags = {13, 2, 14};
    source->shows = {"0", "13", "话剧"};
    source->exhibitions = {"2", "14", "画展"};
    source->groupPurchases = {std::make_shared<GroupPurchase>()};
    auto view = build();
    ASSERT_TRUE(view->dynamicPoiBorderView && view->grouponBorderView);
    const auto& blocks = view->borderViewsBelowTopView();
    EXPECT_EQ(blocks[0], view->dynamicPoiBorderView);
    EXPECT_EQ(blocks[1], view->grouponBorderView);
    EXPECT_EQ(view->dynamicPoiBorderView->frame().origin.y, view->secondPartY());
    // The title, then each summary table: 45 a row and 3 below.
    EXPECT_EQ(view->dynamicPoiBorderView->frame().size.height, 45 + 48 + 48);
    // The exhibition table joined the shared block after the group purchase block was placed.
    EXPECT_EQ(view->grouponBorderView->frame().origin.y, maxY(*view->dynamicPoiBorderView) + 7);
    // With one group purchase that block is 7 + 45 + 60 = 112 high.
    EXPECT_EQ(view->grouponBorderView->frame().size.height, 7 + 45 + 60);
}

// Tag 22 alone gives a dynamic block of just its 45-point title. Blocks whose data is absent are
// not created; the description block exists with zero height at secondPartY + 52, 7 below the
// dynamic block, and the hotel summary block shares its y, so an empty block adds no gap of its
// own.
TEST_F(DetailViewTest, SectionsThatHaveNothingTakeNoSpaceAndMissingSectionsHaveNoBlock) {
    source->tags = {22};  // a coupon type without rows still makes the titled block
    auto view = build();
    ASSERT_TRUE(view->dynamicPoiBorderView);
    EXPECT_EQ(view->dynamicPoiBorderView->frame().size.height, 45);
    EXPECT_FALSE(view->nearbyStationBorderView);
    EXPECT_FALSE(view->ruzaRaduBorderView);
    EXPECT_FALSE(view->dishesBorderView);
    EXPECT_FALSE(view->recommandPoiBorderView);
    ASSERT_TRUE(view->descriptionBorderView);
    EXPECT_EQ(view->descriptionBorderView->frame().size.height, 0);
    EXPECT_EQ(view->descriptionBorderView->frame().origin.y, view->secondPartY() + 45 + 7);
    EXPECT_EQ(view->hotelSummaryBorderView->frame().origin.y, view->descriptionBorderView->frame().origin.y);
    // Content: the last block's bottom plus 8, no bar in the base view.
    EXPECT_EQ(view->scrollView()->contentSize().height, maxY(*view->hotelSummaryBorderView) + 8);

    // A second call builds nothing more.
    size_t count = view->borderViewsBelowTopView().size();
    // Building the second part again adds no block; the count stays the same.
    view->addSecondPartView();
    EXPECT_EQ(view->borderViewsBelowTopView().size(), count);
}

// With reviewMode 1 the review block exists but stays 0 high until reviews load, and the dishes
// block starts right at secondPartY. Loading one review makes the table 45 + review height + 36 +
// 12 and moves the dishes block and the content height by the table plus a 14 gap.
TEST_F(DetailViewTest, ReviewsArrivingLaterFillTheirBlockAndPushTheLaterBlocksDown) {
    source->reviewMode = 1;
    source->description->recommendFood = {"水煮鱼"};
    source->dishesLoaded = true;
    auto view = build();
    ASSERT_TRUE(view->ruzaRaduBorderView && view->dishesBorderView);
    EXPECT_EQ(view->ruzaRaduBorderView->frame().size.height, 0);
    float dishesY = view->dishesBorderView->frame().origin.y;
    EXPECT_EQ(dishesY, view->secondPartY());
    float before = view->scrollView()->contentSize().height;

    auto review = std::make_shared<RuzaRadu>();
    review->content = "好吃";
    source->review = review;
    source->reviewsLoaded = true;
    view->refreshSubView();
    ASSERT_TRUE(view->ruzaRaduTable);
    float table = view->ruzaRaduTable->frame().size.height;
    // The review's height is computed with the same call and width the table uses, so the check
    // follows the table's own measurement.
    const float reviewHeight =
        RuzaRaduView::calculateHigh(std::string("好吃"), false, RuzaRaduView::kShortened, true,
                                    view->ruzaRaduTable->frame().size.width);
    EXPECT_EQ(table, 45 + reviewHeight + 36 + 12) << "header, review, write button, gap";
    EXPECT_EQ(view->dishesBorderView->frame().origin.y, dishesY + table + 14);
    EXPECT_EQ(view->scrollView()->contentSize().height, before + table + 14);

    // A later reload that changes the table's height moves them by the change only.
    source->review = nullptr;
    // Without a review the table is 5 + 36 + 12 = 53 high; the dishes block ends at the original y
    // plus 53 + 14, since each refresh moves later blocks by the change in height only.
    view->refreshSubView();
    EXPECT_EQ(view->dishesBorderView->frame().origin.y, dishesY + 5 + 36 + 12 + 14) << "the write button alone";
}

// refreshBorderViews(block, delta) moves every block after block by delta. A block not in the
// list, here the merchant block, moves nothing, a delta of 0 moves nothing, and the given block
// itself never moves.
TEST_F(DetailViewTest, BlockMovesReachOnlyTheBlocksAfterTheGivenOne) {
    source->merchant->address = "天河路 1 号";
    source->reviewMode = 1;
    source->description->recommendFood = {"鱼"};
    auto view = build();
    ASSERT_TRUE(view->merchantBorderView());
    const auto& blocks = view->borderViewsBelowTopView();
    std::vector<float> ys;
    for (const auto& b : blocks) ys.push_back(b->frame().origin.y);
    view->refreshBorderViews(view->merchantBorderView().get(), 30);  // not in the list
    view->refreshBorderViews(blocks[0].get(), 0);
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i]->frame().origin.y, ys[i]);
    view->refreshBorderViews(blocks[0].get(), 30);
    EXPECT_EQ(blocks[0]->frame().origin.y, ys[0]);
    // Positions are floats: a move there and back may differ from the start in the last bit.
    for (size_t i = 1; i < blocks.size(); ++i) EXPECT_FLOAT_EQ(blocks[i]->frame().origin.y, ys[i] + 30);
    view->refreshBorderViews(blocks[0].get(), -30);
    for (size_t i = 1; i < blocks.size(); ++i) EXPECT_FLOAT_EQ(blocks[i]->frame().origin.y, ys[i]);
}

// Without address or telephone there is no merchant block and the second part starts 7 below the
// top view. With a telephone the block sits 7 below the top view, holds one Phone row, is 6 higher
// than that row's view, and the second part starts 7 below it.
TEST_F(DetailViewTest, MerchantBlockOnlyWithAnAddressOrATelephone) {
    auto bare = build(false);
    EXPECT_FALSE(bare->merchantBorderView());
    EXPECT_EQ(bare->secondPartY(), maxY(*bare->topView()) + 7);
    source->merchant->tel = "020-1234";
    auto withTel = build(false);
    ASSERT_TRUE(withTel->merchantBorderView());
    EXPECT_EQ(withTel->merchantBorderView()->frame().origin.y, maxY(*withTel->topView()) + 7);
    // The block as high as its one telephone row, in its border.
    auto merchant = std::dynamic_pointer_cast<MerchantInfoView>(withTel->merchantBorderView()->subviews().back());
    ASSERT_TRUE(merchant);
    EXPECT_EQ(merchant->rowRoles(), std::vector<MerchantInfoView::Row>{MerchantInfoView::Row::Phone});
    EXPECT_FLOAT_EQ(withTel->merchantBorderView()->frame().size.height, merchant->frame().size.height + 6);
    EXPECT_EQ(withTel->secondPartY(), maxY(*withTel->merchantBorderView()) + 7);
}

// An empty, loaded dish list shows the placeholder 暂无推荐菜 in the table while the source's list
// stays empty: the table changed its own copy.
TEST_F(DetailViewTest, AnEmptyDishListShowsThePlaceholderInTheTablesOwnCopy) {
    source->hasFood = true;
    source->dishesLoaded = true;
    source->dishes = std::vector<std::string>{};
    auto view = build();
    ASSERT_TRUE(view->signatureDishesTable);
    EXPECT_EQ(view->signatureDishesTable->dataSource(), std::vector<std::string>{"暂无推荐菜"});
    EXPECT_TRUE(source->dishes->empty());
}

// The cases show the order in which fields overwrite the category text: first cuisine, star level,
// first category entry, hospital level, state authentication, then gas brand, the later one
// winning; empty strings count as absent. A gas brand also marks a gas station, which has no
// description block. Example: cuisine 粤菜 with gas brand 中石化 gives 中石化.
TEST_F(DetailViewTest, CategoryTextTakesTheLastRuleThatAppliesAndDecidesTwoSections) {
    struct Case {
        const char* name;
        std::vector<std::string> cuisines, category;
        std::optional<std::string> starLevel, hospital, state, gas;
        std::optional<std::string> expected;
        bool gasStation;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, {}, {}, std::nullopt, false},
        {"cuisine", {"粤菜", "湘菜"}, {}, {}, {}, {}, {}, "粤菜", false},
        {"star level over cuisine", {"粤菜"}, {}, "五星级", {}, {}, {}, "五星级", false},
        {"category over star level", {}, {"酒店", "宾馆"}, "五星级", {}, {}, {}, "酒店", false},
        {"hospital level", {}, {"医院"}, {}, "三甲", {}, {}, "三甲", false},
        {"state rating", {}, {}, {}, "三甲", "5A", {}, "5A", false},
        {"gas brand last", {"粤菜"}, {}, {}, {}, {}, "中石化", "中石化", true},
        {"empty texts skipped", {}, {}, "", "", "", "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source->description = std::make_shared<Description>();
        source->description->cuisines = c.cuisines;
        source->description->category = c.category;
        source->description->starLevel = c.starLevel;
        source->description->hospitalLevel = c.hospital;
        source->description->stateAuthentication = c.state;
        source->description->gasStationBrand = c.gas;
        // showRecommendations is on in every case, so whether the recommendation block exists
        // depends only on whether some text was chosen.
        source->showRecommendations = true;
        auto view = build();
        EXPECT_EQ(view->variousCharacter(), c.expected);
        EXPECT_EQ(view->isGasStation(), c.gasStation);
        EXPECT_EQ(view->descriptionBorderView != nullptr, !c.gasStation);
        EXPECT_EQ(view->recommandPoiBorderView != nullptr, c.expected.has_value());
    }
}

// With plain text the distance label's right edge sits 12 from the screen's right. When the text
// contains the localized landmark marker, some label in the top view's tree shows the part after
// the marker and no label shows the part before it.
TEST_F(DetailViewTest, DistanceWithTheLandmarkMarkerShowsTheTextAfterIt) {
    std::string marker = AuxiliaryFunc::languageText("dibiao");
    source->distanceText = "1.2km";
    auto plain = build(false);
    kit::Label* distance = nullptr;
    for (const auto& v : plain->topView()->subviews())
        if (auto* l = dynamic_cast<kit::Label*>(v.get()); l && l->text == "1.2km") distance = l;
    ASSERT_TRUE(distance);
    EXPECT_EQ(distance->frame().origin.x + distance->frame().size.width, context->screenWidth() - 12);

    source->distanceText = "天河城" + marker + "300米";
    auto marked = build(false);
    bool found = false;
    // Walks the whole subtree, since the marked text may sit in a nested view.
    std::function<void(const kit::View&)> walk = [&](const kit::View& v) {
        if (auto* l = dynamic_cast<const kit::Label*>(&v)) {
            if (l->text.find("300米") != std::string::npos) found = true;
            EXPECT_EQ(l->text.find("天河城"), std::string::npos);
        }
        for (const auto& s : v.subviews()) walk(*s);
    };
    walk(*marked->topView());
    EXPECT_TRUE(found);
}

// The top view's height follows the star row's bottom: base view + 8; common detail without
// ratings + 8 + 5 − 6 = + 7; with a taste rating of 8.5, + 8 + 5 + 1 + 20 = + 34.
TEST_F(DetailViewTest, RatingsAndPriceRowEndsTheTopBlockAsItsContentsSay) {
    auto starRowBottom = [&](const PoiDetailBaseView& v) {
        // Name at 10, star row 15 below it; no star image for score 0 in the fake skin is not
        // assumed: read the category label, which shares the star row's y and height.
        for (const auto& s : v.topView()->subviews())
            if (auto* l = dynamic_cast<kit::Label*>(s.get()); l && l->font.size == 13 && l->textAlignment == kit::TextAlignment::Left)
                return l->frame().origin.y + l->frame().size.height;
        return 0.f;
    };
    auto base = build<PoiDetailBaseView>(false);
    EXPECT_EQ(base->topView()->frame().size.height, starRowBottom(*base) + 8);  // no price row
    auto none = build<CommonPoiDetailView>(false);
    EXPECT_EQ(none->topView()->frame().size.height, starRowBottom(*none) + 8 + 5 - 6);
    source->description->taste = "8.5";
    auto ratings = build<CommonPoiDetailView>(false);
    EXPECT_EQ(ratings->topView()->frame().size.height, starRowBottom(*ratings) + 8 + 5 + 1 + 20);
}

// Red stamps need login and bit 1, grey stamps need logout and bit 2; every other pairing shows
// none. Shown stamps use the skin images whose names start red or gray; the left one sits in the
// bottom-left corner of the top view and the right one in its top-right corner.
TEST_F(DetailViewTest, StampsFollowThePropertyBitsAndTheLogin) {
    struct Case {
        int property;
        bool loggedIn;
        const char* state;  // "red", "grey" or ""
    };
    const Case cases[] = {{1, true, "red"}, {3, true, "red"}, {2, false, "grey"}, {3, false, "grey"},
                          {2, true, ""},    {1, false, ""},   {0, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.property) + (c.loggedIn ? " in" : " out"));
        logIn(c.loggedIn);
        source->property = c.property;
        auto view = build();
        auto left = view->leftSmallStampImageView(), right = view->rightSmallStampImageView();
        bool shown = left->superview() == view->topView().get();
        EXPECT_EQ(shown, std::string(c.state) != "");
        if (!shown) continue;
        std::string prefix = std::string(c.state) == "red" ? "red" : "gray";
        EXPECT_EQ(left->image, context->skin()->getImage(prefix + "LeftStampImage"));
        EXPECT_EQ(maxY(*left), view->topView()->frame().size.height);
        EXPECT_EQ(left->frame().origin.x, 0);
        EXPECT_EQ(right->frame().origin.y, 0);
        EXPECT_EQ(right->frame().origin.x + right->frame().size.width, view->topView()->frame().size.width);
    }
    // Logging out: red stamps go at the next refresh unless bit 2 is also set.
    logIn(true);
    // The view is built while logged in with bit 1 alone, so the red stamp is present before the
    // logout.
    source->property = 1;
    auto view = build();
    logIn(false);
    view->refreshSubView();
    EXPECT_FALSE(view->leftSmallStampImageView()->superview());
}

TEST_F(DetailViewTest, TheLargeStampShrinksInFourStepsToThirtyOnePointsInTheCorner) {
    logIn(true);
    source->property = 1;
    auto view = build();
    view->makeStampAction("redStampLargeImage");
    const auto& stamp = view->stampImageView();
    ASSERT_EQ(stamp->superview(), view->scrollView().get());
    // 200 by 200, centred in the width and in the height above the two bars (its transform,
    // not its size, shrinks it).
    EXPECT_EQ(stamp->bounds().size.width, 200);
    EXPECT_EQ(stamp->center().x, context->screenWidth() / 2);
    EXPECT_EQ(stamp->center().y, (context->screenHeight() - 90) / 2);
    const float scales[] = {0.5f, 0.7f, 0.65f, 0.155f};
    const double durations[] = {1.0, 0.4, 0.2, 0.4};
    for (int step = 0; step < 4; ++step) {
        EXPECT_FLOAT_EQ(stamp->transform().a, scales[step]) << step;
        ui.advance(durations[step]);
    }
    EXPECT_FALSE(stamp->superview());
    EXPECT_EQ(view->leftSmallStampImageView()->superview(), view->topView().get());

    // Stopped while leaving: the last step does not put the small stamps back.
    auto leaving = build();
    // After 1.6 seconds, the first three steps, the stamp is 200 × 0.155 = 31 wide, centred 26
    // from the top view's right edge and 17 from its top.
    leaving->makeStampAction("redStampLargeImage");
    ui.advance(1.0 + 0.4 + 0.2);
    EXPECT_NEAR(leaving->stampImageView()->frame().size.width, 31, 0.01);
    EXPECT_NEAR(leaving->stampImageView()->center().x, leaving->topView()->frame().size.width - 26, 0.01);
    EXPECT_NEAR(leaving->stampImageView()->center().y, 17, 0.01);
    leaving->leftSmallStampImageView()->removeFromSuperview();
    // Removing all animations before the last step ends keeps the large stamp in place and the
    // small stamp off.
    leaving->removeAllAnimations();
    ui.advance(0.4);
    EXPECT_TRUE(leaving->stampImageView()->superview());
    EXPECT_FALSE(leaving->leftSmallStampImageView()->superview());
}

// The bar's y is the view's height − 45 + 1 and the menu button ends 30 above it. With openMethods
// 1 the share button is hidden; with 2 it shows once showOrHideWXShareButton is called again.
TEST_F(DetailViewTest, BottomBarShareButtonMenuButtonAndHidingOnScroll) {
    source->hasFood = true;
    context->openMethods = 1;
    auto view = build<CommonPoiDetailView>();
    ASSERT_TRUE(view->bottomToolBtnsView());
    EXPECT_EQ(view->bottomToolBtnsView()->frame().origin.y, view->frame().size.height - 45 + 1);
    EXPECT_TRUE(view->weiXinShareButton()->hidden);
    ASSERT_TRUE(view->menuButton());
    EXPECT_EQ(maxY(*view->menuButton()), view->bottomToolBtnsView()->frame().origin.y - 30);
    context->openMethods = 2;
    view->showOrHideWXShareButton();
    EXPECT_FALSE(view->weiXinShareButton()->hidden);
    // Its title is shadowed like the skin's other texts on artwork.
    EXPECT_EQ(view->weiXinShareButton()->titleLabel()->shadowColor, kit::Color::rgb(0xA05100));
    EXPECT_EQ(view->weiXinShareButton()->titleLabel()->shadowOffset.height, -1);
    EXPECT_EQ(view->weiXinShareButton()->titleLabel()->shadowOffset.width, 0);

    // Long content: scrolling down in the middle hides the bar, up shows it.
    view->scrollView()->setContentSize({320, 3000});
    // With 3000 of content, scrolling down to 500 moves the bar to screen height − 43 after a
    // 0.3-second animation; a further 10 points changes nothing, and scrolling back up to 400
    // returns it to 1 below its first position.
    float shown = view->bottomToolBtnsView()->frame().origin.y;
    view->scrollView()->setContentOffset({0, 500});
    ui.advance(0.3);
    EXPECT_EQ(view->bottomToolBtnsView()->frame().origin.y, context->screenHeight() - 45 + 2);
    view->scrollView()->setContentOffset({0, 510});  // a small move changes nothing
    EXPECT_EQ(view->bottomToolBtnsView()->frame().origin.y, context->screenHeight() - 45 + 2);
    view->scrollView()->setContentOffset({0, 400});
    ui.advance(0.3);
    EXPECT_EQ(view->bottomToolBtnsView()->frame().origin.y, shown + 1);
}

// A 300-high block at y 1400 is added last and the content size recomputed; at the maximum offset
// its bottom on screen must be at or above the menu button's top yet within 30 of it, so the
// content leaves room for the button and no more.
TEST_F(DetailViewTest, TheLastBlockScrollsUpClearOfTheMenuButton) {
    source->hasFood = true;
    auto view = build<CommonPoiDetailView>();
    ASSERT_TRUE(view->menuButton());
    // A long last block, as a list of similar places makes.
    auto last = view->getBorderViewWithY(1400);
    last->setFrame({5, 1400, 310, 300});
    view->addBorderView(last);
    view->setScrollViewContentSize();
    auto& scroll = *view->scrollView();
    scroll.setContentOffset(scroll.maximumOffset());
    // The block's bottom on screen is the scroll view's y plus the block's bottom minus the
    // offset.
    const float lastBottom = scroll.frame().origin.y + last->frame().maxY() - scroll.contentOffset().y;
    EXPECT_LE(lastBottom, view->menuButton()->frame().minY())
        << "prices and chevrons of the last rows come out from under the button";
    EXPECT_GT(lastBottom, view->menuButton()->frame().minY() - 30) << "and no farther than needed";
}

// An empty description gives a field view of height 0. The filled one yields three rows stacked
// from 0 without gaps, the view's height being their sum; the row texts are the recommendations
// joined by spaces, the service time, and an empty text.
TEST_F(DetailViewTest, DescriptionFieldsGiveOneRowEachInOrder) {
    auto d = std::make_shared<Description>();
    auto empty = std::make_shared<PoiCharacterFieldView>(d, 300);
    EXPECT_EQ(empty->frame().size.height, 0);
    d->recommend = {"a", "b", "c"};
    d->fenWei = {};
    d->introduction = "";
    d->serviceTime = "9:00-21:00";
    auto fields = std::make_shared<PoiCharacterFieldView>(d, 300);
    ASSERT_EQ(fields->subviews().size(), 3u);
    float y = 0;
    std::vector<std::string> texts;
    for (const auto& row : fields->subviews()) {
        EXPECT_EQ(row->frame().origin.y, y);
        y += row->frame().size.height;
        // Each row's second subview is read as its value label; the static_cast relies on that
        // layout.
        texts.push_back(static_cast<kit::Label*>(row->subviews()[1].get())->text);
    }
    EXPECT_EQ(fields->frame().size.height, y);
    EXPECT_EQ(texts, (std::vector<std::string>{"a b c", "9:00-21:00", ""}));
}

}  // namespace
