// The all-reviews screen: its table modes, paging by time and direction, the popular tab, likes
// sent in one batch and confirmed exactly as sent, the shared object of both tabs, taps, and
// leaving with the detail's request given back.
#include "account/records/zan_favor_manager.h"
#include "account/requests/ruza_radu_request.h"
#include "account/screens/all_ruza_radu_controller.h"
#include "account/screens/ruza_radu_view.h"
#include "account/screens/zan_view.h"
#include <algorithm>
#include <filesystem>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/support/source_paths.h"
#include "search/records/poi.h"
#include "tests/account/review_world.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/lists/no_record_view.h"

namespace {

using namespace account_testing;
using testing_support::ProtocolServer;
using testing_support::ReviewServer;

// Fixture over ReviewWorld. It seeds reviews for place P1, opens the all-reviews screen over a
// place whose detail request has already fetched its first page, and filters the review server's
// record.
class AllReviewsTest : public ReviewWorld {
protected:
    // A place with `count` reviews on the server, one of them (the newest) by user 42 when `own`.
    void seed(int count, bool own) {
        // Review n is dated on day n+1 and has n likes, so a higher n is both newer and more
        // liked. With own, only the last one has user 42.
        for (int n = 0; n < count; ++n) {
            char date[32];
            // The day is written with two digits so that the date text keeps a fixed width.
            std::snprintf(date, sizeof date, "2014-05-%02d 10:00:00", n + 1);
            reviews.addReview({.uid = "R" + std::to_string(n), .poiUid = "P1", .content = "第" + std::to_string(n) + "条",
                               .author = "用户", .date = date, .userId = own && n == count - 1 ? 42 : 100 + n,
                               .zanNum = n});
        }
    }
    // The place as the detail holds it after its first review page, and the screen over it.
    std::shared_ptr<AllRuzaRaduController> open(int mode = 1) {
        // This mirrors the detail screen: one page is fetched through the detail request and its
        // result is copied onto the place before the screen is built with that same request.
        poi = std::make_shared<Poi>();
        poi->setUuid("P1");
        poi->cityId = 1;
        poi->ruzaRaduMode = mode;
        // The listener is a plain int held by the fixture; the test only reads what detailAction
        // records.
        detailRequest = std::make_shared<RuzaRaduRequest>(detailListener, detailAction());
        detailRequest->setRef("POI");
        detailRequest->setPoiId("P1");
        detailRequest->sendNewRequest();
        answered();
        poi->ruzaRaduResult = detailRequest->ruzaRaduResult();
        // Cleared so that detailHeard counts only answers that arrive after the screen opens.
        detailHeard.clear();
        return show(std::make_shared<AllRuzaRaduController>(poi, detailRequest, creator));
    }
    // Records "page" each time the detail's own action runs, which shows whether the detail
    // request is reporting to the detail or to the screen.
    BaseRequest::FinishedRequestAction detailAction() {
        return [this](const std::shared_ptr<RequestResult>&) { detailHeard.push_back("page"); };
    }
    std::vector<std::string> reviewOps() const {
        std::vector<std::string> out;
        for (const auto& op : reviews.operations())
            if (op != "other") out.push_back(op);
        return out;
    }
    // Keeps the last received request on the review path whose "at" is "s"; the result is empty if
    // there is none.
    std::optional<ProtocolServer::Received> lastList() const {
        std::optional<ProtocolServer::Received> found;
        for (const auto& r : server.received(ReviewServer::kPath))
            if (r.parameter("at") == "s") found = r;
        return found;
    }

    std::shared_ptr<Poi> poi;
    std::shared_ptr<RuzaRaduRequest> detailRequest;
    std::shared_ptr<int> detailListener = std::make_shared<int>(0);
    std::vector<std::string> detailHeard;
};

// Mode -1 means no reviews, 0 only the user's own, 1 only others' and 2 both. Each non-empty mode
// has one section per group.
TEST_F(AllReviewsTest, TableModesFromTheIdLists) {
    logIn();
    std::map<std::string, std::shared_ptr<RuzaRadu>> dic;
    auto review = [&](const std::string& id, int64_t user) {
        auto r = std::make_shared<RuzaRadu>();
        r->uid = id;
        r->userId = user;
        dic[id] = r;
    };
    review("own", 42);
    review("a", 7);
    review("b", 8);
    struct Case {
        std::vector<std::string> ids;
        int mode, sections;
        std::vector<int> rows;
        std::vector<std::string> headers;
    };
    const std::string mine = text("isMyRuzaRadu"), others = text("otherRuzaRadu");
    const std::vector<Case> cases = {
        {{}, -1, 0, {}, {}},
        {{"own"}, 0, 1, {1}, {mine}},
        {{"a", "b"}, 1, 1, {2}, {others}},
        {{"own", "a", "b"}, 2, 2, {1, 2}, {mine, others}},
    };
    for (const auto& c : cases) {
        // The data source takes the id list and the map by pointer, so both must outlive it.
        AllRuzaRaduDataSource source(&c.ids, &dic, "", {});
        EXPECT_EQ(source.tableMode(), c.mode);
        ASSERT_EQ(source.sectionCount(), c.sections);
        for (int s = 0; s < c.sections; ++s) {
            EXPECT_EQ(source.getNumberOfRowsInSection(s), c.rows[s]);
            EXPECT_EQ(source.getHeaderTextInSection(s), c.headers[s]);
        }
    }
    std::vector<std::string> ids = {"own", "a"};
    AllRuzaRaduDataSource source(&ids, &dic, "", {});
    // Section 1, row 0 is the first of the others' reviews once the own review takes section 0.
    EXPECT_EQ(source.getRuzaRaduByIndexPath({1, 0}), dic["a"]);
    user().sessionId.reset();
    // Without an argument the mode computed earlier is kept. With true it is worked out again, and
    // "own" no longer counts as the user's own because there is no session.
    source.setTableMode();
    EXPECT_EQ(source.tableMode(), 2) << "kept while paging";
    source.setTableMode(true);
    EXPECT_EQ(source.tableMode(), 1) << "worked out again after a logout";
}

// 25 reviews give pages of 10, 10 and 5. The short third page ends the list.
TEST_F(AllReviewsTest, PagesByTimeAndDirectionUntilAShortPage) {
    logIn();
    seed(25, true);
    auto screen = open();
    EXPECT_EQ(screen->allRuzaRaduUidArray.size(), 10u);
    ASSERT_TRUE(screen->allRuzaRaduView->tableViewPull);
    EXPECT_EQ(screen->allRuzaRaduView->dataSource->tableMode(), 2) << "own review first";
    EXPECT_TRUE(screen->allRuzaRaduView->tableViewPull->refreshFooterView()) << "a full page: more may come";
    EXPECT_TRUE(screen->writeBar);
    takeCodes();

    // The first page holds R24 to R15 and the second R14 to R5. The third request therefore asks
    // for reviews before R5's time, on day 6.
    for (int page = 0; page < 2; ++page) {
        screen->hasScrolledToBottom(*screen->allRuzaRaduView->tableViewPull);
        answered();
    }
    auto sent = lastList();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("direction"), "before");
    EXPECT_EQ(sent->parameter("time"), "2014-05-06 10:00:00");
    EXPECT_EQ(screen->allRuzaRaduUidArray.size(), 25u);
    // One SFB code is recorded for each page request.
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"SFB", "SFB"}));
    EXPECT_FALSE(screen->allRuzaRaduView->tableViewPull->refreshFooterView() &&
                 screen->allRuzaRaduView->tableViewPull->refreshFooterView()->superview())
        << "a short page ends the list";
    // While the screen is open, the answers to the detail's request go to the screen.
    EXPECT_TRUE(detailHeard.empty()) << "the screen answers the detail's request while it is open";

    // After leaving, a further page fetched through the detail request reaches detailAction again.
    screen->leftButtonItemClicked();
    ui.settle(1);
    detailRequest->setDirection("before");
    detailRequest->sendRetriveMoreRequest();
    answered();
    EXPECT_EQ(detailHeard, std::vector<std::string>{"page"}) << "given back on leaving";
}

TEST_F(AllReviewsTest, ThePopularTabAsksOnceAndShowsItsEmptiness) {
    seed(3, false);
    auto screen = open();
    takeCodes();
    ASSERT_TRUE(ui.tap(*screen->segmentedControl->segments()[1]));
    answered();
    auto sent = lastList();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->parameter("bias"), "hot");
    ASSERT_TRUE(poi->hotRuzaRaduResult);
    ASSERT_TRUE(screen->hotRuzaRaduView);
    EXPECT_FALSE(screen->hotRuzaRaduView->hidden);
    EXPECT_TRUE(screen->allRuzaRaduView->hidden);
    // R2 has the most likes (2) of the three seeded reviews.
    EXPECT_EQ(screen->hotRuzaRaduUidArray.front(), "R2") << "most liked first";
    const auto& all = poi->ruzaRaduResult->ruzaRaduArray;
    auto inAll = std::find_if(all.begin(), all.end(), [](const auto& r) { return r->uid == "R2"; });
    ASSERT_NE(inAll, all.end());
    // The same pointer is held in both results and in the screen's map, so a change such as a like
    // shows on both tabs.
    EXPECT_EQ(*inAll, poi->hotRuzaRaduResult->ruzaRaduArray.front()) << "one shared object for both tabs";
    EXPECT_EQ(screen->ruzaRaduDic.at("R2"), *inAll);
    ui.tap(*screen->segmentedControl->segments()[0]);
    ui.tap(*screen->segmentedControl->segments()[1]);
    answered();
    // The two list operations are the detail's first page and the single hot request; switching
    // tabs again does not resend.
    EXPECT_EQ(reviewOps(), (std::vector<std::string>{"list", "list"})) << "asked once";
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"SFH", "SFG", "SFH"}));

    nav->popViewController(false);
    ui.settle(1);
    // This review belongs to P2, so P-none has no reviews on the server.
    reviews.addReview({.uid = "X", .poiUid = "P2", .date = "2014-01-01"});
    auto empty = std::make_shared<Poi>();
    empty->setUuid("P-none");
    // With mode 0 the place takes no reviews, and no write bar is built.
    empty->ruzaRaduMode = 0;
    empty->ruzaRaduResult = std::make_shared<RuzaRaduResult>();
    auto other = show(std::make_shared<AllRuzaRaduController>(empty, std::make_shared<RuzaRaduRequest>(), creator));
    EXPECT_FALSE(other->writeBar) << "no write bar for a place that takes no reviews";
    ui.tap(*other->segmentedControl->segments()[1]);
    answered();
    ASSERT_TRUE(other->hotRuzaRaduView && other->hotRuzaRaduView->noRecordView);
    EXPECT_TRUE(ui.findText("暂无热门点评！"));
}

TEST_F(AllReviewsTest, LikesGoInOneBatchAndAreConfirmedAsSent) {
    seed(3, false);
    auto screen = open();
    ASSERT_TRUE(screen->allRuzaRaduView->tableViewPull);
    // Two likes in a row: the second send replaces the first and carries both. The first may
    // already be on its way, and the two may reach the server in either order.
    screen->zanButtonClicked("R2");
    screen->zanButtonClicked("R1");
    answered();
    std::vector<std::string> likes;
    for (const auto& op : reviewOps())
        if (op.starts_with("like:")) likes.push_back(op);
    // Exactly one send carries both ids, listed as "R1,R2".
    EXPECT_EQ(std::count(likes.begin(), likes.end(), "like:R1,R2"), 1) << testing::PrintToString(likes);
    EXPECT_EQ(std::count(likes.begin(), likes.end(), "like:R2"), int(likes.size()) - 1) << "only the replaced send besides";
    auto store = ZanManager::sharedZanManager();
    // Both likes are confirmed with type 2, and the count rises once, from 2 to 3.
    EXPECT_EQ(store->getZanFavorType("R2"), 2);
    EXPECT_EQ(store->getZanFavorType("R1"), 2);
    EXPECT_EQ(screen->ruzaRaduDic.at("R2")->zanNum, 3) << "raised once on confirmation";
    EXPECT_EQ(screen->ruzaRaduDic.at("R2")->getZanNum(), 3);

    // A like by a tap whose send fails stays pending and counted.
    ui.settle(1);
    auto* row = ui.find<RuzaRaduView>([](const RuzaRaduView& v) { return v.dataSource()->getRuzaRaduId() == "R0"; });
    ASSERT_TRUE(row && row->zanView);
    // R0 has no likes, so the button shows its label instead of a number.
    EXPECT_EQ(row->zanView->titleLabel()->text, "赞");
    // Twice: the replaced send above may reach the server only now and take the first refusal.
    reviews.refuseNext("json", 500, 2);
    ASSERT_TRUE(ui.tap(*row->zanView->bgButton()));
    answered();
    // The failed send leaves R0 at type 1, still pending, while its count shows 1 and the button
    // stays disabled.
    EXPECT_EQ(store->getZanFavorType("R0"), 1);
    EXPECT_EQ(screen->ruzaRaduDic.at("R0")->getZanNum(), 1);
    EXPECT_EQ(row->zanView->titleLabel()->text, "1");
    EXPECT_FALSE(row->zanView->bgButton()->enabled());

    // The picture: the like just made turned red once its animation ran.
    ui.advance(2 * ZanView::kAnimationSeconds);
    std::filesystem::create_directories(testing_support::screenshotDir());
    ASSERT_TRUE(ui.screenshot(testing_support::screenshotDir() + "/all_reviews.png"));
    kit::ImageView* heart = row->zanView->contentImageView();
    kit::Rect inWindow = heart->convertRectTo(heart->bounds(), nullptr);
    bool red = false;
    // Nine pixels in a row, two points below the heart's centre, are sampled; one clearly red
    // pixel is enough.
    for (float dx = -4; dx <= 4 && !red; dx += 1) {
        kit::Color c = ui.pixel({inWindow.midX() + dx, inWindow.midY() + 2});
        red = c.r > 0.7f && c.g < 0.45f && c.b < 0.45f;
    }
    EXPECT_TRUE(red) << "a red like button";
}

TEST_F(AllReviewsTest, OnlyTheOwnReviewOpensForEditing) {
    logIn();
    seed(3, true);
    auto screen = open();
    poi->property = 1;
    takeCodes();
    // Row 0 of section 1 is another user's review, so tapping it opens nothing.
    screen->didSelectIndexPath({1, 0}, *screen->allRuzaRaduView->tableViewPull, *screen->allRuzaRaduView);
    EXPECT_EQ(stack().back(), "AllRuzaRaduController") << "another user's review";
    // Section 0 holds the user's own review, R2, which opens the form in update mode.
    screen->didSelectIndexPath({0, 0}, *screen->allRuzaRaduView->tableViewPull, *screen->allRuzaRaduView);
    ui.settle(1);
    auto form = top<PublishRuzaRaduView>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isUpdate);
    EXPECT_EQ(form->ruzaRadu->uid, "R2");
    EXPECT_EQ(takeCodes().front(), "SFC");
    nav->popViewController(false);
    ui.settle(1);
    // With status -1 the own review no longer opens; an alert appears and the screen stays.
    poi->status = -1;
    screen->didSelectIndexPath({0, 0}, *screen->allRuzaRaduView->tableViewPull, *screen->allRuzaRaduView);
    ui.settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("invalidatePoiCannotEdit")});
    EXPECT_EQ(stack().back(), "AllRuzaRaduController");
}

}  // namespace
