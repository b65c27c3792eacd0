/*
 * Checks the channel list rows and the deal detail page, laid out in a views fixture that runs as
 * a phone or, through a constructor flag, as a tablet. deal() builds the sample deal that the row
 * tests place and measure. A partner registered in the context's corp list under key "1" supplies
 * the refund method and telephone to a deal whose dataSource is 1. DetailPageTest builds a
 * 320-wide page whose set-meal picture is not cached yet, then drives scrolling, the refund
 * toggle, clock steps and cache writes followed by update().
 */
#include <gtest/gtest.h>

#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/detail/group_purchase_view.h"
#include "channels/screens/detail/group_purchase_view_data_source_imp.h"
#include "channels/screens/lists/channel_table_data_sources.h"
#include "context/kovra_map_init.h"
#include "kit/gfx/image.h"
#include "kit/runloop/clock.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"
#include "tests/channels/channel_views_fixture.h"

namespace {

using channels_testing::labelWith;

class ChannelViewsTest : public channels_testing::ChannelViewsFixture {
protected:
    // The flag goes to the fixture, whose phone or tablet metrics set the row heights checked
    // below.
    explicit ChannelViewsTest(bool tablet = false) : ChannelViewsFixture(tablet) {}
};

// Each call gives a new record, so a test can change one without touching another.
std::shared_ptr<GroupPurchase> deal() {
    auto gp = std::make_shared<GroupPurchase>();
    gp->uuid = "gp1";
    gp->introduction = "双人午餐，含饮料两杯";
    gp->price = "59";
    gp->originalPrice = "100";
    gp->numPurchasePeople = 321;
    gp->groupPurchaseShop->distance = "1.2km";
    return gp;
}

TEST_F(ChannelViewsTest, RowHeightsOnAPhone) {
    EXPECT_EQ(GroupPurchaseTableDataSource().cellHeight, 93);
    EXPECT_EQ(FilmTableDataSource().cellHeight, 86);
    EXPECT_EQ(GroupPurchaseCellView::initWithGroupPurchase(deal())->frame().size.height, 93);
    // A null deal yields no cell, and the deal data source yields none for a film.
    EXPECT_FALSE(GroupPurchaseCellView::initWithGroupPurchase(nullptr));
    EXPECT_FALSE(GroupPurchaseTableDataSource().getCellView(std::make_shared<Film>()));
}

class TabletChannelViewsTest : public ChannelViewsTest {
protected:
    TabletChannelViewsTest() : ChannelViewsTest(true) {}
};

TEST_F(TabletChannelViewsTest, RowsAreTallerOnATablet) {
    EXPECT_EQ(GroupPurchaseTableDataSource().cellHeight, 100);
    EXPECT_EQ(FilmTableDataSource().cellHeight, 100);
    auto cell = GroupPurchaseCellView::initWithGroupPurchase(deal());
    EXPECT_EQ(cell->getImgeViewFrame(), kit::Rect(8, 8, 138, 84));
}

TEST_F(ChannelViewsTest, TheDealRowPlacesItsTexts) {
    auto cell = GroupPurchaseCellView::initWithGroupPurchase(deal());
    const kit::Rect picture = cell->getImgeViewFrame();
    // 16.5 is (93 - 60) / 2, which centres the 60-high picture in the 93-high row. The title
    // starts at 116 = 8 + 100 + 8, one margin right of the picture.
    EXPECT_EQ(picture, kit::Rect(8, 16.5f, 100, 60));
    auto* title = labelWith(*cell, "双人午餐，含饮料两杯");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->frame().origin, (kit::Point{116, 13.5f}));
    auto* buyers = labelWith(*cell, "321" + context->text("people"));
    ASSERT_TRUE(buyers);
    EXPECT_EQ(buyers->frame().origin.x, 116);
    auto* price = labelWith(*cell, "59");
    ASSERT_TRUE(price);
    const kit::Rect box = price->superview()->frame();
    // The buyer line takes the lower of two tops: 22 below the picture's top (16.5 + 30 - 8 =
    // 38.5), or 14 above the price box.
    EXPECT_FLOAT_EQ(buyers->frame().origin.y, std::max(picture.origin.y + 30 - 8, box.origin.y - 14));
    auto* distance = labelWith(*cell, "1.2km");
    ASSERT_TRUE(distance);
    // The distance is right-aligned 8 points in from the 320-wide row's edge.
    EXPECT_FLOAT_EQ(distance->frame().origin.x + distance->frame().size.width, 320 - 8);
    EXPECT_TRUE(labelWith(*cell, "100元"));

    // No introduction: no title, the rest still placed from the picture.
    auto untitled = deal();
    untitled->introduction.clear();
    auto plain = GroupPurchaseCellView::initWithGroupPurchase(untitled);
    EXPECT_FALSE(labelWith(*plain, "双人午餐，含饮料两杯"));
    // Without a title the buyer label keeps the same frame, so its place comes from the picture
    // and the price box, not the title.
    EXPECT_EQ(labelWith(*plain, "321" + context->text("people"))->frame(), buyers->frame());

    // A landmark text at the very end leaves the landmark view an empty text.
    auto landmark = deal();
    landmark->groupPurchaseShop->distance = "近" + context->text("dibiao");
    auto marked = GroupPurchaseCellView::initWithGroupPurchase(landmark);
    EXPECT_FALSE(labelWith(*marked, *landmark->groupPurchaseShop->distance));
}

TEST_F(ChannelViewsTest, DetailValuesComeFromTheRecordAndItsPartner) {
    auto corp = std::make_shared<GroupPurchaseCorp>();
    corp->name = "橙团";
    corp->tel = "02006605335";
    corp->refundDes = "随时退";
    context->groupPurchaseCorpList()->groupPurchaseCorpDic["1"] = corp;
    auto gp = deal();
    gp->dataSource = 1;
    GroupPurchaseViewDataSourceImp data("天河区");
    data.setResult(gp);
    struct Case {
        std::optional<std::string> refundInfo;
        std::optional<std::string> description;
        bool canRefund;
    } cases[] = {{R"(["支持随时退款", "支持过期退款"])", "支持随时退款 支持过期退款", true},
                 {"不支持退款", "不支持退款", false},
                 {std::nullopt, std::nullopt, true}};
    // A JSON array of refund texts is joined with a space and allows refunds, while the single
    // no-refund text blocks them. No refund info at all still counts as refundable, with no
    // description. The refund method is the partner's refundDes only while refunds are allowed.
    for (const Case& c : cases) {
        gp->refundInfo = c.refundInfo;
        EXPECT_EQ(data.refundDescription(), c.description);
        EXPECT_EQ(data.canRefund(), c.canRefund);
        EXPECT_EQ(data.methodOfRefund(), c.canRefund ? std::optional<std::string>("随时退") : std::nullopt);
    }
    EXPECT_EQ(data.purchaseCountText(), "321人购买");
    EXPECT_EQ(data.orginalPrice(), "100元");
    gp->originalPrice.reset();
    EXPECT_EQ(data.orginalPrice(), std::nullopt);  // nothing to strike through
    // The telephone list exists only while the partner has a telephone.
    EXPECT_TRUE(data.getServiceTelTableDataSourceWithCellWidth(304));
    corp->tel.reset();
    EXPECT_FALSE(data.getServiceTelTableDataSourceWithCellWidth(304));
    gp->numBranch = 12;
    auto merchant = data.merchantDataSource();
    ASSERT_TRUE(merchant);
    // The area passed to the constructor and numBranch 12 join into "天河区12家分店".
    EXPECT_EQ(merchant->titleAccessoryText(), "天河区12家分店");
}

// A page with a refund method, a set-meal picture still to come, the illustrated details and a
// notice.
class DetailPageTest : public ChannelViewsTest {
protected:
    DetailPageTest() {
        auto corp = std::make_shared<GroupPurchaseCorp>();
        corp->name = "橙团";
        corp->tel = "400";
        corp->refundDes = "七天内随时退款";
        context->groupPurchaseCorpList()->groupPurchaseCorpDic["1"] = corp;
        gp = deal();
        gp->dataSource = 1;
        gp->refundInfo = "支持随时退款";
        gp->detailInfo = "仅售59元";
        gp->contentPicture->setUrl("http://pic/meal.png");
        gp->graphicDetailUrl = "http://detail";
        gp->purchaseGuideline = "请提前预约";
        data = std::make_shared<GroupPurchaseViewDataSourceImp>("天河区");
        data->setResult(gp);
        page = GroupPurchaseView::initWithFrame(kit::Rect(0, 0, 320, 435), data, {});
    }
    // Puts a blank PNG of the given size in the image cache under url, so the next update() finds
    // the picture there.
    void cachePicture(const std::string& url, kit::Size size) {
        context->imgCache()->writeToFileWithName(url, kit::Image::blank(size)->pngData());
    }
    std::vector<float> tops(const std::vector<std::shared_ptr<kit::View>>& views) {
        std::vector<float> out;
        for (const auto& v : views) out.push_back(v->frame().origin.y);
        return out;
    }

    std::shared_ptr<GroupPurchase> gp;
    std::shared_ptr<GroupPurchaseViewDataSourceImp> data;
    std::shared_ptr<GroupPurchaseView> page;
};

TEST_F(DetailPageTest, TheBarStaysOnTopOnePointPastItsPlace) {
    const float barY = page->rushPurchaseViewInitRect().origin.y;
    EXPECT_FLOAT_EQ(barY, 195);
    auto& scroll = *page->scrollView();
    scroll.setContentOffset({0, barY}, false);
    EXPECT_FLOAT_EQ(page->rushPurchaseView()->frame().origin.y, barY);
    // At barY + 1 the bar still holds at barY. Further on it trails the offset by one point, so
    // barY + 50 puts it at barY + 49.
    scroll.setContentOffset({0, barY + 1}, false);
    EXPECT_FLOAT_EQ(page->rushPurchaseView()->frame().origin.y, barY);
    // The shadow sits 44 points below the bar's top.
    EXPECT_FLOAT_EQ(page->rushPurchaseShadowView()->frame().origin.y, barY + 44);
    scroll.setContentOffset({0, barY + 50}, false);
    EXPECT_FLOAT_EQ(page->rushPurchaseView()->frame().origin.y, barY + 49);
    scroll.setContentOffset({0, 0}, false);
    EXPECT_FLOAT_EQ(page->rushPurchaseView()->frame().origin.y, barY);
}

TEST_F(DetailPageTest, RefundOpenedBeforeTheSetMealPictureArrivesAddsBothMoves) {
    const auto before = tops(page->viewsBelowRefundView());
    const float contentBefore = page->scrollView()->contentSize().height;
    // Views must follow the set-meal picture, or the growth checks below would test nothing.
    ASSERT_FALSE(page->viewsBelowSetMealImage().empty());
    page->showOrHideRefundBottomView();
    ui.advance(1);
    EXPECT_TRUE(page->refundViewExpanded());
    const float h = page->refundBottomView()->frame().size.height;
    EXPECT_GT(h, 0);
    EXPECT_EQ(codes, std::vector<std::string>{"FEL"});

    // The picture view starts 10 high (see the next test), so the loaded picture adds 152 - 10 =
    // 142 points.
    cachePicture("http://pic/meal.png", {608, 304});  // 304 wide on the page: 152 high
    page->update();
    const auto after = tops(page->viewsBelowRefundView());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_FLOAT_EQ(after[0], before[0] + h);  // the set-meal block moves with the refund part only
    // Every later view moves by both the refund height h and the picture's 142.
    for (size_t n = 1; n < after.size(); ++n) EXPECT_FLOAT_EQ(after[n], before[n] + h + 142) << n;
    EXPECT_FLOAT_EQ(page->scrollView()->contentSize().height, contentBefore + h + 142);

    page->showOrHideRefundBottomView();
    ui.advance(1);
    // Closing the refund part takes h away again and leaves only the picture's 142.
    EXPECT_FLOAT_EQ(tops(page->viewsBelowRefundView())[1], before[1] + 142);
}

TEST_F(DetailPageTest, AnUnreadablePictureKeepsItsPlace) {
    const float height = page->setMealImageView()->frame().size.height;
    EXPECT_FLOAT_EQ(height, 10);
    // Bytes that do not decode to an image leave the placeholder's height unchanged and set no
    // image.
    context->imgCache()->writeToFileWithName("http://pic/meal.png", std::vector<uint8_t>{1, 2, 3});
    page->update();
    EXPECT_FLOAT_EQ(page->setMealImageView()->frame().size.height, height);
    EXPECT_FALSE(page->setMealImageView()->image);
}

TEST_F(DetailPageTest, NoRefundMeansNoArrowAndNoOpening) {
    // The refund info is changed before a new page is built, so that page starts from a deal
    // without refunds.
    gp->refundInfo = "不支持退款";
    auto closed = GroupPurchaseView::initWithFrame(kit::Rect(0, 0, 320, 435), data, {});
    EXPECT_FALSE(closed->refundArrow());
    closed->showOrHideRefundBottomView();
    EXPECT_FALSE(closed->refundViewExpanded());
    EXPECT_TRUE(codes.empty());
}

}  // namespace
