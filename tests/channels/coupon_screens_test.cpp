// A place's coupons against the loopback server: the list and its answers, footer and pictures,
// the coupon page with its logo, tip and large picture, and the place's coupon block.
#include <gtest/gtest.h>

#include "channels/screens/coupons/coupon_detail_controller.h"
#include "channels/screens/coupons/coupon_list_controller.h"
#include "channels/screens/dynamic_poi_base_table.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "context/auxiliary_func_alerts.h"
#include "protocol/images/img_cache.h"
#include "tests/channels/place_screens_world.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/waiting/loading_view.h"

namespace {

using namespace place_screens_testing;

// Builds server answers in numbered keys and opens screens by pushing them without animation and
// then settling, so the requests and pictures they start have been answered before the checks run.
class CouponScreens : public PlaceScreensWorld {
protected:
    // Key 0 is the id "c"+n, key 1 the title and key 3 the number 40+n. Key 2, the picture
    // address, is added only when a picture is given, so couponMap(1) has none.
    XValue couponMap(int n, const std::string& picture = "") {
        testing_support::Pairs pairs{{0, XValue::text("c" + std::to_string(n))},
                                     {1, XValue::text("满100减" + std::to_string(10 + n))},
                                     {3, XValue::integer(40 + n)}};
        if (!picture.empty()) pairs.push_back({2, XValue::text(url(picture))});
        return XValue::map(pairs);
    }
    // The total under key 2 is given apart from the coupons, so a test can claim more than are
    // sent: 5 against 2 brings the footer, and 2 against 2 does not.
    Answer listAnswer(int64_t code, std::vector<XValue> coupons, int64_t total) {
        return Answer::map(XValue::map({{0, XValue::integer(code)},
                                        {2, XValue::map({{0, XValue::integer(total)}, {1, testing_support::maps(coupons)}})}}));
    }
    void serveList(std::vector<Answer> answers) { script("s2200010203", std::move(answers)); }
    // Counts every list request, first loads and pulls alike.
    size_t listsSent() { return sent("s", "22").size(); }
    std::shared_ptr<CouponListController> openList() {
        auto screen = std::make_shared<CouponListController>(place);
        navigation().pushViewController(screen, false);
        settle();
        return screen;
    }
    // The sizes match the suffixes the screens add to picture paths, such as 108_108 in the list
    // and 124_28 for a logo.
    static std::vector<uint8_t> png(kit::Size size) { return kit::Image::blank(size, 1, true)->pngData(); }
    // A coupon record with the pictures' addresses as the server sends them.
    XValue detailRecord(const std::string& logo, const std::string& tip, const std::string& large, bool notes) {
        testing_support::Pairs pairs{{1, XValue::text("满100减20")}, {3, XValue::integer(12)},
                                     {4, XValue::text("川菜馆优惠券")}, {6, XValue::text("周一至周五可用")}};
        // Each picture key, and the notes, is left out when empty or false, and the page is then
        // built without that part; no notes gives no commentView.
        if (!large.empty()) pairs.push_back({5, XValue::text(url(large))});
        if (!logo.empty()) pairs.push_back({8, XValue::text(url(logo))});
        if (!tip.empty()) pairs.push_back({9, XValue::text(url(tip))});
        if (notes) pairs.push_back({16, XValue::text("每桌限用一张")});
        return XValue::map(pairs);
    }
    void serveDetail(const XValue& record) {
        // One answer with code 200 and the record under key 2.
        script("d22", {Answer::map(XValue::map({{0, XValue::integer(200)}, {2, record}}))});
    }
    std::shared_ptr<CouponDetailController> openCoupon(std::shared_ptr<Coupon> coupon = nullptr) {
        // A fresh coupon gets id c7, which the page request sends as dataid. Passing a coupon that
        // has already loaded opens from it without a request.
        if (!coupon) {
            coupon = std::make_shared<Coupon>();
            coupon->setCouponId("c7");
        }
        auto screen = std::make_shared<CouponDetailController>(coupon);
        navigation().pushViewController(screen, false);
        settle();
        return screen;
    }
    std::string alertMessage() {
        auto alerts = ui().alerts();
        // Empty when no alert is up, so comparing with an expected message fails instead of
        // crashing.
        return alerts.empty() ? "" : alerts.back()->message();
    }
};

TEST_F(CouponScreens, AnswersOfTheList) {
    struct Case {
        const char* name;
        std::optional<Answer> answer;  // nothing: no server on the way
        bool listShown, noResult, netProblem;
    } cases[] = {
        {"coupons", listAnswer(200, {couponMap(1), couponMap(2)}, 2), true, false, false},
        {"200 without coupons", listAnswer(200, {}, 0), false, true, false},
        {"0 without coupons", listAnswer(0, {}, 0), false, true, false},
        {"500", listAnswer(500, {couponMap(1)}, 1), true, false, false},
        {"no answer", Answer::status(503), false, false, true},
    };
    // Code 500 with a coupon still shows the list but no rows. Codes 0 and 200 without coupons
    // show the no-coupon text, and 503 shows the network-problem text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The place keeps loaded coupons and a list opens from them, so clearing makes each case
        // ask the server.
        place->couponList.clear();
        serveList({*c.answer});
        auto screen = openList();
        EXPECT_EQ(!screen->couponListView->hidden, c.listShown);
        EXPECT_EQ(!screen->noResultView->hidden, c.noResult || c.netProblem);
        if (c.noResult) { EXPECT_EQ(screen->noResultView->noResultLabel()->text, CouponListController::kNoCouponText); }
        if (c.netProblem) { EXPECT_EQ(screen->noResultView->noResultLabel()->text, POINoResultView::kNetProblemText); }
        const int rows = screen->couponListView->tableView()->numberOfRows(0);
        EXPECT_EQ(rows, std::string(c.name) == "coupons" ? 2 : 0);
        leave();
    }
    // The last case gets no answer, so the place ends without coupons.
    EXPECT_EQ(place->couponList.size(), 0u);
}

TEST_F(CouponScreens, TheFooterFollowsTheTotalAndTheListStaysOnThePlace) {
    serveList({listAnswer(200, {couponMap(1), couponMap(2)}, 5), Answer::status(503)});
    auto screen = openList();
    auto& table = *screen->couponListView->tableView();
    ASSERT_TRUE(table.refreshFooterView());
    // Row 1 is 79 high with the footer present, and "SK" is recorded once for the opened list.
    EXPECT_FLOAT_EQ(table.rectForRow({0, 1}).size.height, 79);
    EXPECT_EQ(codes("SK"), std::vector<std::string>{"SK"});
    // Pulling sends the same request; without an answer the footer says so and the rows stay.
    const size_t first = listsSent();
    screen->actionScrolledToBottom();
    settle();
    // The second scripted answer is 503, so the pull's failure must leave the two rows and the
    // list shown.
    const size_t pulled = listsSent();
    EXPECT_GT(pulled, first);
    EXPECT_EQ(sent("s", "22")[0].parameter("poiid"), "place9");
    EXPECT_EQ(table.numberOfRows(0), 2);
    EXPECT_FALSE(screen->couponListView->hidden);
    ASSERT_EQ(place->couponList.size(), 2u);
    leave();
    // The place keeps its coupons: the next list opens from them, and pulling sends nothing.
    auto again = openList();
    EXPECT_EQ(again->couponListView->tableView()->numberOfRows(0), 2);
    again->actionScrolledToBottom();
    settle();
    // listsSent is unchanged: the reopened list did not ask again, even though its total was 5.
    EXPECT_EQ(listsSent(), pulled);
    leave();
    place->couponList.clear();
    serveList({listAnswer(200, {couponMap(1), couponMap(2)}, 2)});
    auto exact = openList();
    // The total equals the coupons on the place, so there is no footer to pull.
    EXPECT_FALSE(exact->couponListView->tableView()->refreshFooterView());
}

TEST_F(CouponScreens, ListPicturesComeOneByOneAndOnlyWhenMissing) {
    // c2's picture is served and c3's is already cached under its full address; coupon 1 has no
    // picture.
    server.script("/pic/c2_108_108.png", Answer::raw(png({108, 108})));
    context().imgCache()->writeToFileWithName(url("/pic/c3_108_108.png"), png({108, 108}));
    serveList({listAnswer(200, {couponMap(1), couponMap(2, "/pic/c2.png"), couponMap(3, "/pic/c3.png")}, 3)});
    auto screen = openList();
    // Only the missing picture is fetched, once, with the 108_108 suffix; the cached one is never
    // requested.
    EXPECT_EQ(server.receivedCount("/pic/c2_108_108.png"), 1u);
    EXPECT_EQ(server.receivedCount("/pic/c3_108_108.png"), 0u);
    EXPECT_TRUE(screen->requestPictureUrlArray.empty());
    // Index 1 got its download and left the loading image; index 0, which has no picture, keeps
    // it.
    EXPECT_NE(screen->couponListDataSource->getAbstractImageWithIndex(1), context().image("hotelPicLoadingImage"));
    EXPECT_EQ(screen->couponListDataSource->getAbstractImageWithIndex(0), context().image("hotelPicLoadingImage"));
    // A tap opens the coupon.
    serveDetail(detailRecord("", "", "", false));
    screen->couponListView->didSelectRow(*screen->couponListView->tableView(), {0, 1});
    settle();
    auto* detail = topAs<CouponDetailController>();
    ASSERT_TRUE(detail);
    // The tapped row's coupon on the place is the one handed to the page, and the tap records
    // "SKA".
    EXPECT_EQ(detail->coupon, place->couponList[1]);
    EXPECT_EQ(codes("SKA"), std::vector<std::string>{"SKA"});
}

TEST_F(CouponScreens, TheCouponPageWaitsForLogoAndTipAndReloadsItsLargePicture) {
    const std::string logo = "/pic/logo.png", tip = "/pic/tip.png", large = "/pic/large.png";
    server.script("/pic/logo_124_28.png", Answer::raw(png({124, 28})));
    server.script("/pic/tip_106_106.png", Answer::raw(png({106, 106})));
    // The large picture's first answer is empty and its second is a picture, so the first load
    // fails and the reload succeeds.
    server.script("/pic/large_568_642.png", {Answer::raw({}), Answer::raw(png({568, 642}))});
    serveDetail(detailRecord(logo, tip, large, true));
    auto screen = openCoupon();
    ASSERT_TRUE(screen->couponDetailView);
    auto& page = *screen->couponDetailView;
    // isNewest is set once the record has arrived.
    EXPECT_TRUE(screen->coupon->isNewest);
    EXPECT_EQ(sent("d", "22")[0].parameter("nf"), "01020304050607080910");
    EXPECT_EQ(sent("d", "22")[0].parameter("dataid"), "c7");
    EXPECT_TRUE(page.supplierLogoView);
    EXPECT_TRUE(page.tipImageView);
    EXPECT_TRUE(page.commentView);
    // The large picture came empty: the reload picture, and a tap tries again.
    EXPECT_EQ(page.detailImageView->image, context().image("couponDetailReloadImage"));
    ASSERT_FALSE(page.reloadButton->hidden);
    ui().tap(*page.reloadButton);
    settle();
    // After the tap the button hides and the picture is no longer the loading image; the large
    // path was requested twice, and "SLA" follows "SL".
    EXPECT_TRUE(page.reloadButton->hidden);
    EXPECT_NE(page.detailImageView->image, context().image("couponDetailLoadingImage"));
    EXPECT_EQ(server.receivedCount("/pic/large_568_642.png"), 2u);
    EXPECT_EQ(codes("SL"), (std::vector<std::string>{"SL", "SLA"}));
    const std::vector<std::string> order{"/pic/logo_124_28.png", "/pic/tip_106_106.png", "/pic/large_568_642.png"};
    // Adjacent requests for one path collapse into one entry, so the two large fetches count once
    // and the order reads logo, tip, large.
    std::vector<std::string> fetched;
    for (const auto& r : server.received())
        if (r.path.rfind("/pic/", 0) == 0 && (fetched.empty() || fetched.back() != r.path)) fetched.push_back(r.path);
    EXPECT_EQ(fetched, order);
    // The same coupon again: the page at once, no request, no loading view.
    leave();
    auto again = openCoupon(screen->coupon);
    EXPECT_TRUE(again->couponDetailView);
    EXPECT_EQ(sent("d", "22").size(), 1u);
    EXPECT_FALSE(again->loadingView->isLoading());
}

TEST_F(CouponScreens, TheUsersLineStandsUnderTheTipPictureNotOverIt) {
    server.script("/pic/tip_106_106.png", Answer::raw(png({106, 106})));
    // A one-line name and description: the title block alone is shorter than the tip picture.
    serveDetail(detailRecord("", "/pic/tip.png", "", false));
    auto screen = openCoupon();
    ASSERT_TRUE(screen->couponDetailView);
    auto& page = *screen->couponDetailView;
    ASSERT_TRUE(page.tipImageView);
    // The users line is found as the scroll view's child that holds an image view showing
    // xiaoRenImage.
    const kit::View* usersLine = nullptr;
    for (const auto& child : page.scrollView->subviews())
        for (const auto& part : child->subviews())
            if (auto* icon = dynamic_cast<kit::ImageView*>(part.get()); icon && icon->image == context().image("xiaoRenImage"))
                usersLine = child.get();
    ASSERT_TRUE(usersLine);
    const kit::Rect tip = page.tipImageView->frame(), line = usersLine->frame();
    // The line must start no higher than the tip's bottom, end inside the top panel, and reach
    // exactly the panel's width on the right.
    EXPECT_GE(line.minY(), tip.maxY()) << "line " << line.minY() << " under a tip ending at " << tip.maxY();
    EXPECT_LE(line.maxY(), page.topBgImageView->frame().maxY()) << "the panel holds the line";
    EXPECT_FLOAT_EQ(line.maxX(), page.topBgImageView->frame().size.width) << "its right edge stays at the panel's width";
}

TEST_F(CouponScreens, APictureThatFailsOrAnAnswerWithoutTheCouponLeaves) {
    struct Case {
        const char* name;
        Answer answer;
        std::string message;
    } cases[] = {
        {"logo fails", Answer::map(XValue::map({{0, XValue::integer(200)}, {2, detailRecord("/pic/none.png", "", "", false)}})),
         context().text("netError")},
        {"200 without the coupon", Answer::map(XValue::map({{0, XValue::integer(200)}})), context().text("netError")},
        {"no answer", Answer::status(503), context().text("netError")},
        {"code 500", Answer::map(XValue::map({{0, XValue::integer(500)}})),
         AuxiliaryFunc::getResponseDesWithResponseCode(500).value_or("")},
    };
    // Each case leaves no page and shows its message, and tapping the first alert button takes the
    // screen off the top. isNewest is set only in "logo fails", where the record itself arrived.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script("d22", {c.answer});
        auto screen = openCoupon();
        EXPECT_FALSE(screen->couponDetailView);
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_EQ(std::string(c.name) == "logo fails", screen->coupon->isNewest);
        ui().tapAlertButton(0);
        ui().settle(1);
        EXPECT_NE(top(), screen.get());
    }
}

TEST_F(CouponScreens, ALogoTheCacheCannotKeepStillCountsAsArrived) {
    // A file name longer than the cache allows: the download arrives, the cache keeps nothing.
    const std::string name(250, 'x');
    server.script("/pic/" + name + "_124_28.png", Answer::raw(png({124, 28})));
    serveDetail(detailRecord("/pic/" + name + ".png", "", "", false));
    auto screen = openCoupon();
    // The page still shows, and the logo was downloaded once even though the cache kept nothing of
    // it.
    EXPECT_TRUE(screen->couponDetailView);
    EXPECT_EQ(server.receivedCount("/pic/" + name + "_124_28.png"), 1u);
    // Without notes the page ends 16 under the detail panel.
    auto& page = *screen->couponDetailView;
    // Neither notes nor a large picture were sent, so neither view exists.
    EXPECT_FALSE(page.commentView);
    EXPECT_FALSE(page.detailImageView);
    EXPECT_FLOAT_EQ(page.scrollView->contentSize().height, page.topDetailBgImageView->frame().maxY() + 16);
}

TEST(CouponBlock, TwoCouponAbstractsShowOneRowInABlockForTwo) {
    // Records only coupon taps; the other delegate calls do nothing.
    struct Taps : DynamicPoiDelegate {
        std::vector<int> coupons;
        void dyPoiCellClicked(const std::string&) override {}
        void dyGroupPurchase(const std::shared_ptr<ChannelRecord>&) override {}
        void dyCouponCellClicked(int index) override { coupons.push_back(index); }
        void dyFilmCellClicked(const std::shared_ptr<Film>&) override {}
    };
    auto taps = std::make_shared<Taps>();
    auto block = std::make_shared<DynamicCouponTableView>(
        kit::Rect(0, 0, 300, 0), std::vector<std::string>{"4", "22", "满减", "6", "22", "折扣"}, taps);
    EXPECT_EQ(block->rowCount(), 1);
    // One row holds both coupons, 2 × 45 + 3 = 93 high.
    EXPECT_FLOAT_EQ(block->totalHeight(), 2 * 45 + 3);
    block->tableDelegate.lock()->didSelectRow(*block, {0, 0});
    // Selecting row 0 reports 4, the first value of the first coupon.
    EXPECT_EQ(taps->coupons, std::vector<int>{4});
}

}  // namespace
