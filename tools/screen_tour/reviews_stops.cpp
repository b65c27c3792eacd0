// Screen tour stops of the reviews: a place's review block, the writing form of a restaurant with
// stars, scores, price and food, its tag panel, the login-or-register prompt after sending
// without a login, the chooser of a place to review, a place's reviews all together and the
// user's own reviews, and the user's list and the chooser failing and empty.
#include "account/records/user_info.h"
#include "account/screens/all_ruza_radu_controller.h"
#include "account/screens/i_want_ruza_radu_view.h"
#include "account/screens/my_ruza_radu_view.h"
#include "account/screens/level_image_view.h"
#include "account/screens/login_register_view.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "account/screens/ruza_radu_table.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "personal/stores/poi_book_mark.h"
#include "tests/support/bookmark_records.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/slider.h"
#include "kit/ui/controls/text_view.h"
#include "search/records/poi.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/route_answer_builder.h"
#include "tests/support/review_server.h"
#include "tools/screen_tour/list_failures.h"
#include "tools/screen_tour/tour.h"
#include "ui/inputs/custom_text_field.h"

namespace {

bool reviews(Tour& tour) {
    // The review server exists only for this stop and answers through the tour's server.
    testing_support::ReviewServer server(tour.server);
    // The page's other questions: the bus lines by the place, and nothing more for the rest.
    server.setFallback([](const testing_support::ProtocolServer::Received& r) {
        using testing_support::XValue;
        // Requests whose at parameter is b get one bus line, 12路. Any other request gets a map
        // holding only 200 under key 0.
        if (r.parameter("at") == "b")
            return testing_support::ProtocolServer::Answer::map(testing_support::busLineAnswer(
                1, 1, {testing_support::busLineMap("12路", 9000, {})}));
        return testing_support::ProtocolServer::Answer::map(XValue::map({{0, XValue::integer(200)}}));
    });
    auto poi = testing_support::richPlace();
    auto detail = std::make_shared<CommonPoiDetailController>(poi, false, true);
    tour.navigation->pushViewController(detail, false);
    tour.ui.settle(1);
    auto view = detail->commonPoiDetailView;
    // Without the review border or the review table, the stop fails before taking any picture.
    if (!view || !view->ruzaRaduBorderView || !view->ruzaRaduTable) return false;
    // Scrolls so the review block starts 40 points below the top. max keeps the offset at zero for
    // a block that starts within 40 points of the top. For example, a block at y = 25 gives 0, not
    // -15.
    view->scrollView()->setContentOffset({0, std::max(0.0f, view->ruzaRaduBorderView->frame().origin.y - 40)});
    bool ok = tour.shoot("1120_review_block.png");

    tour.ui.tap(*view->ruzaRaduTable->ruzaRaduButton);
    tour.ui.settle(1);
    // The form is found as the top screen after the review button is tapped. Any other screen on
    // top ends the stop.
    auto form = std::dynamic_pointer_cast<PublishRuzaRaduView>(tour.navigation->topViewController());
    if (!form) return false;
    form->contentTextView->becomeFirstResponder();
    tour.ui.type("菜品新鲜，分量足，服务员很热情");
    // The fourth star button, picked by position.
    tour.ui.tap(*form->levelImageView->levelButtonArray[3]);
    // The taste slider is set only if the form has one under that key. Sending the value-changed
    // actions also runs whatever listens for that event, as a drag would.
    if (auto taste = form->sliders.find("taste"); taste != form->sliders.end()) {
        taste->second->setValue(4);
        taste->second->sendActions(kit::ControlEventValueChanged);
    }
    form->priceTextField->becomeFirstResponder();
    tour.ui.type("75");
    form->recommendFoodTextField->becomeFirstResponder();
    tour.ui.type("水煮鱼");
    form->hideKeyBoard();
    form->topBgView->setContentOffset({0, 0});
    ok = tour.shoot("1121_review_form.png") && ok;

    // Focusing fenWeiTextField brings up the tag panel. The second and fifth tags are ticked, and
    // fenWeiOkButton confirms them.
    form->fenWeiTextField->becomeFirstResponder();
    tour.ui.tap(*form->checkBoxButtonArray[1]);
    tour.ui.tap(*form->checkBoxButtonArray[4]);
    ok = tour.shoot("1122_review_tags.png") && ok;
    tour.ui.tap(*form->fenWeiOkButton);
    tour.ui.settle(1);

    // A longer text replaces the typed text before sending.
    form->contentTextView->setText("菜品新鲜，分量足，服务员很热情，环境也干净，下次还会带家人来吃。");
    form->rightButtonItemClicked(nullptr);
    tour.ui.settle(1);
    // Passes only if the top screen after sending is the login-or-register screen. The cast is
    // checked first, so no picture is taken for any other screen.
    ok = std::dynamic_pointer_cast<LoginRegisterView>(tour.navigation->topViewController()) &&
         tour.shoot("1123_review_login_prompt.png") && ok;
    return ok;
}

TourStopRegistration reviewsStop(1120, "reviews", reviews);

// Two bookmarked restaurants the server lets stay, then the city's places.
bool reviewChoice(Tour& tour) {
    // Each bookmark is a stored place whose base64 data is the encoded place map, with key 18 set
    // to 1. The list check below needs exactly 2 bookmarks + 4 city places = 6 rows.
    testing_support::ReviewServer server(tour.server);
    const std::pair<const char*, const char*> bookmarked[] = {{"B1", "老北京炸酱面"}, {"B2", "椒林火锅(王府井店)"}};
    for (const auto& [id, name] : bookmarked) {
        testing_support::PlaceSpec spec;
        spec.uuid = id;
        spec.name = name;
        spec.address = "东城区王府井大街138号";
        spec.extra = {{18, testing_support::XValue::integer(1)}};
        auto poi = testing_support::storedPlace(name, id);
        poi->setBase64Data(testing_support::base64(testing_support::placeMap(spec)));
        tour.context.poiBookMark()->addRecord(poi);
    }
    const char* city[] = {"槐荫烤鸭店", "松涛饭庄", "枣林坊烤鸭店", "麦香包子铺"};
    // The city places get the uids S0 to S3, apart from the B1 and B2 of the bookmarks.
    for (int n = 0; n < 4; ++n) server.addPlace({.uid = "S" + std::to_string(n), .name = city[n]});
    auto screen = std::make_shared<IWantRuzaRaduView>();
    tour.navigation->pushViewController(screen, false);
    // The stop fails if the screen never marks its request as made.
    if (!tour.waitFor([&] { return screen->hasRequest; })) return false;
    // Both the row count and the picture must succeed.
    return screen->placeList.size() == 6 && tour.shoot("1124_review_choice.png");
}

TourStopRegistration reviewChoiceStop(1124, "place to review", reviewChoice);

// Reviews of a place and of the user, as the review server keeps them.
void seedReviews(testing_support::ReviewServer& server, const std::string& poiUid, int64_t userId) {
    // Five reviews of the place, R0 to R4. Each one is a day older than the last. Stars run from
    // 10 down to 6 and zanNum from 12 down to 4. Reviews 0 and 4 belong to userId and the rest to
    // users 101 to 103.
    const char* texts[] = {"菜品新鲜，分量足，服务员很热情，下次还会再来。", "环境干净，上菜快，水煮鱼很入味。",
                           "周末人多要排队，味道对得起等待。", "价格实惠，适合家庭聚餐，停车方便。",
                           "辣度可以选，微辣也很够味，推荐回锅肉。"};
    const char* authors[] = {"小熊猫", "吃货阿明", "晴天", "老李", "小熊猫"};
    for (int n = 0; n < 5; ++n) {
        char date[32];
        // %02d pads the day and the minute to two digits; for example, n = 1 gives day 19 at
        // minute 11. The 32-byte buffer is larger than the 19 characters the text needs.
        std::snprintf(date, sizeof date, "2014-05-%02d 12:%02d:00", 20 - n, 10 + n);
        server.addReview({.uid = "R" + std::to_string(n),
                          .poiUid = poiUid,
                          .content = texts[n],
                          .author = authors[n],
                          .date = date,
                          .starLevel = 10 - n,
                          .userId = n == 0 || n == 4 ? userId : 100 + n,
                          .zanNum = 12 - 2 * n});
    }
}

// All reviews of a place, opened from its detail's review block.
bool allReviews(Tour& tour) {
    testing_support::ReviewServer server(tour.server);
    // Any request the review server doesn't handle itself gets a bare map with 200 under key 0.
    server.setFallback([](const testing_support::ProtocolServer::Received&) {
        using testing_support::XValue;
        return testing_support::ProtocolServer::Answer::map(XValue::map({{0, XValue::integer(200)}}));
    });
    auto poi = testing_support::richPlace();
    // The detail asks the server for the place's reviews, as it does for a place just found.
    poi->ruzaRaduResult.reset();
    poi->ruzaRaduResultIsNewwest = false;
    // The reviews are seeded under the place's uuid for user 42 before the detail is pushed, so
    // the detail's own request finds them.
    seedReviews(server, *poi->uuid, 42);
    auto detail = std::make_shared<CommonPoiDetailController>(poi, false, true);
    tour.navigation->pushViewController(detail, false);
    tour.ui.settle(1);
    // The result of this wait is ignored. Whether the stop passes rests on the top-screen check
    // below.
    tour.waitFor([&] { return detail->ruzaRaduRequestSuccess; });
    tour.ui.settle(1);
    // Row 0 is clicked to open the list of all the place's reviews.
    detail->cellClickedWithRow(0);
    tour.ui.settle(1);
    return dynamic_cast<AllRuzaRaduController*>(tour.navigation->topViewController().get()) &&
           tour.shoot("1125_all_reviews.png");
}

// Fills the shared user record with session S-tour and user 42, the same pair the calling stops
// hand to the review server with addSession.
void logInAs42(Tour& tour) {
    UserInfo& user = *tour.context.userInfo();
    user.sessionId = "S-tour";
    user.userId = 42;
    user.nick = "小熊猫";
}

// The logged-in user's own reviews.
bool myReviews(Tour& tour) {
    testing_support::ReviewServer server(tour.server);
    // The session is known to the server before the user record is filled, so the list's request
    // carries a session the server accepts.
    server.addSession("S-tour", 42);
    logInAs42(tour);
    const char* places[] = {"P1", "P2", "P3"};
    const char* names[] = {"星光影城川菜馆", "荔湾早茶楼", "街角咖啡馆"};
    const char* texts[] = {"菜品新鲜，分量足，服务员很热情。", "早茶点心种类多，虾饺皮薄馅大。", "咖啡香浓，适合坐下来看书。"};
    // Three reviews, M0 to M2, all by user 42. Stars run from 8 to 10 and the day from 03 down to
    // 01. poiName is set so each review has its place's name.
    for (int n = 0; n < 3; ++n)
        server.addReview({.uid = "M" + std::to_string(n),
                          .poiUid = places[n],
                          .content = texts[n],
                          .author = "小熊猫",
                          .date = "2014-06-0" + std::to_string(3 - n) + " 09:00:00",
                          .starLevel = 8 + n,
                          .userId = 42,
                          .poiName = names[n]});
    // The picture is taken right after the push, with no wait for the list's answer.
    tour.navigation->pushViewController(std::make_shared<MyRuzaRaduView>(), false);
    return tour.shoot("1126_my_reviews.png");
}

TourStopRegistration allReviewsStop(1125, "all reviews of a place", allReviews);
TourStopRegistration myReviewsStop(1126, "my reviews", myReviews);

// The review lists share their request: the user's own list stands for them. The server fails
// three times in a row (the client's retries), then has none of the user's reviews.
bool myReviewsFailures(Tour& tour) {
    testing_support::ReviewServer server(tour.server);
    server.addSession("S-tour", 42);
    logInAs42(tour);
    // The first callback is told whether this case should fail. Only then are the next three list
    // requests refused with -1. The second callback pushes the list, settles and reports success.
    return shootListFailures(tour, "1127_my_reviews",
                             {[&](bool failing) {
                                  if (failing) server.refuseNext("list", -1, 3);
                              },
                              [&] {
                                  tour.navigation->pushViewController(std::make_shared<MyRuzaRaduView>(), false);
                                  tour.ui.settle(1);
                                  return true;
                              }});
}

// The chooser of a place to review without bookmarks: the city's places failing, then none.
bool reviewChoiceFailures(Tour& tour) {
    // No bookmarks and no places are added, so the case without refusals has nothing to list.
    testing_support::ReviewServer server(tour.server);
    return shootListFailures(tour, "1128_review_choice",
                             {[&](bool failing) {
                                  // The places request is refused three times, and only in the
                                  // failing case.
                                  if (failing) server.refuseNext("places", -1, 3);
                              },
                              [&] {
                                  auto screen = std::make_shared<IWantRuzaRaduView>();
                                  tour.navigation->pushViewController(screen, false);
                                  // The opener waits for the request flag but returns true
                                  // whatever the wait gives.
                                  tour.waitFor([&] { return screen->hasRequest; });
                                  tour.ui.settle(1);
                                  return true;
                              }});
}

// Registered by number. The numbers, not the order of these lines, tie each stop to its pictures.
TourStopRegistration reviewChoiceFailuresStop(1128, "place to review failing and empty", reviewChoiceFailures);
TourStopRegistration myReviewsFailuresStop(1127, "my reviews failing and empty", myReviewsFailures);

}  // namespace
