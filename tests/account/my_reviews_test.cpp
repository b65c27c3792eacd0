// The user's own reviews: none, pages of ten with the footer, a changed review moved to the
// head, and taps that push one screen until the list shows again.
#include "account/requests/ruza_radu_request.h"
#include "account/screens/my_ruza_radu_view.h"
#include "account/screens/ruzaradu_info_view.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/label.h"
#include "search/records/poi.h"
#include "search/screens/loading_controller.h"
#include "tests/account/review_world.h"
#include "tests/support/map_screen_world.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/table_cell_view_data_source.h"

namespace {

using namespace account_testing;

class MyReviewsTest : public ReviewWorld {
protected:
    void seed(int count) {
        for (int n = 0; n < count; ++n) {
            char date[32];
            std::snprintf(date, sizeof date, "2014-06-%02d 09:00:00", n + 1);
            reviews.addReview({.uid = "M" + std::to_string(n), .poiUid = "P" + std::to_string(n),
                               .content = "我的第" + std::to_string(n) + "条点评", .author = "小王", .date = date,
                               .userId = 42});
        }
    }
    std::shared_ptr<MyRuzaRaduView> open() {
        auto screen = show(std::make_shared<MyRuzaRaduView>());
        answered();
        return screen;
    }
    static bool footer(const MyRuzaRaduView& screen) {
        return screen.tableView && screen.tableView->refreshFooterView() != nullptr;
    }
};

TEST_F(MyReviewsTest, NoReviewsShowTheInvitation) {
    logIn();
    auto screen = open();
    EXPECT_FALSE(screen->noRecordLabel->hidden);
    EXPECT_EQ(screen->noRecordLabel->text, text("writeFirstRuzaRadu"));
    EXPECT_FALSE(screen->tableView);
    EXPECT_EQ(takeCodes().back(), "MT");
}

TEST_F(MyReviewsTest, PagesOfTenKeepTheFooterUntilAShortOne) {
    logIn();
    seed(14);
    auto screen = open();
    ASSERT_TRUE(screen->tableView);
    EXPECT_EQ(screen->tableDataSource->cellCount(), 10u);
    EXPECT_TRUE(footer(*screen));
    screen->hasScrolledToBottom(*screen->tableView);
    answered();
    EXPECT_EQ(screen->tableDataSource->cellCount(), 14u);
    EXPECT_FALSE(footer(*screen)) << "a page of 4 ends the list";
    EXPECT_EQ(server.received(testing_support::ReviewServer::kPath).back().parameter("ref"), "USER");
}

TEST_F(MyReviewsTest, AFirstPageOfNineShowsNoFooter) {
    logIn();
    seed(9);
    auto screen = open();
    ASSERT_TRUE(screen->tableView);
    EXPECT_EQ(screen->tableDataSource->cellCount(), 9u);
    EXPECT_FALSE(footer(*screen));
}

TEST_F(MyReviewsTest, AChangedReviewMovesToTheHeadAndTapsPushOnce) {
    logIn();
    seed(5);
    auto screen = open();
    ASSERT_TRUE(screen->tableView);
    auto third = (*screen->ruzaRaduRequest->ruzaRaduResult()).ruzaRaduArray[2];
    auto changed = third->copy();
    changed->content = "改过的点评";
    changed->date = "2014-07-01 00:00:00";
    screen->updateRuzaRaduAction(changed);
    const auto& list = screen->ruzaRaduRequest->ruzaRaduResult()->ruzaRaduArray;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], changed);
    EXPECT_EQ(screen->tableDataSource->cellCount(), 5u);
    EXPECT_EQ(screen->ruzaRaduRequest->ruzaRaduResult()->theNewTimeStamp, "2014-07-01 00:00:00");
    auto* head = ui.find<RuzaraduInfoView>([&](const RuzaraduInfoView& v) -> bool { return v.ruzaradu == changed; });
    ASSERT_TRUE(head);
    EXPECT_EQ(head->tag, 2);

    screen->didSelectRuzaRaduInfoViewContentCell(changed);
    screen->didSelectRuzaRaduInfoViewContentCell(changed);
    ui.settle(1);
    const auto screens = stack();
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "PublishRuzaRaduView"), 1) << "a double tap pushes once";
    nav->popViewController(false);
    ui.settle(1);
    screen->didSelectRuzaRaduInfoViewContentCell(list[1]);
    ui.settle(1);
    EXPECT_EQ(stack().back(), "PublishRuzaRaduView") << "taps work again after the return";
}

TEST_F(MyReviewsTest, APlaceOpenedFromTheListReportsItsChangedReviewsHere) {
    logIn();
    seed(2);
    auto screen = open();
    auto place = std::make_shared<Poi>();
    place->uuid = "P1";
    place->name = "店";
    screen->didSelectRuzaRaduInfoViewTitleCell(place);
    screen->didSelectRuzaRaduInfoViewTitleCell(place);
    ui.settle(1);
    auto detail = top<LoadingController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->poi, place);
    EXPECT_EQ(detail->updateRuzaRaduDelegate.lock().get(), static_cast<UpdateRuzaRaduDelegate*>(screen.get()));
    const auto screens = stack();
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "LoadingController"), 1) << "a double tap pushes once";
}

TEST(MyReviewsOverTheMap, AppearingMovesTheMapToTheChosenCity) {
    testing_support::MapScreenWorld world;
    MapEngine& engine = *world.context->mapEngine();
    ASSERT_NE(engine.getCurrentCityId(), engine.getCityIdFromCityName(std::string("北京")));
    world.context->setSelectedCity("北京");
    world.nav = std::make_shared<CustomNavigationController>(std::make_shared<BaseViewController>());
    world.driver.setRoot(world.nav);
    world.nav->pushViewController(std::make_shared<MyRuzaRaduView>(), false);
    world.driver.settle(1);
    EXPECT_EQ(engine.getCurrentCityId(), engine.getCityIdFromCityName(std::string("北京")));
    world.nav->popToRootViewController(false);
    world.driver.settle(1);
    world.driver.setRoot(nullptr);
}

}  // namespace
