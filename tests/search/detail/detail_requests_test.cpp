// The place detail controller's side requests, their bookkeeping and the single network alert;
// the loading screen's answers; the property bits and the merge of a review written on the page.
#include <gtest/gtest.h>

#include "account/records/ruza_radu.h"
#include "account/requests/ruza_radu_request.h"
#include "account/records/user_info.h"
#include "context/auxiliary_func_alerts.h"
#include "channels/records/data_list_result.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/gfx/image.h"
#include "channels/screens/film_table_view.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "protocol/data_operate_request.h"
#include "search/records/description.h"
#include "transit/records/subway_info.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "search/screens/loading_controller.h"
#include "tests/search/detail/detail_world.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

using namespace detail_testing;
using namespace testing_support;

// Builds the restaurant every test starts from: uuid r1, name 川味馆, three description pairs, one
// abstract and one extra entry; callers copy it and change only the field their case is about,
// such as subtype.
PlaceSpec restaurant() {
    PlaceSpec spec;
    spec.uuid = "r1";
    spec.name = "川味馆";
    spec.description = Pairs{{12, texts({"川菜"})}, {17, texts({"水煮鱼"})}, {19, texts({"12路", "45路"})}};
    spec.abstracts = std::vector<XValue>{abstractMap(4, "正在上映")};
    spec.extra = {{18, XValue::integer(1)}};
    return spec;
}

// Adds to DetailWorld the steps these tests repeat: pushing a detail screen, counting alerts by
// their language key and switching the login on or off.
class DetailRequestsTest : public DetailWorld {
protected:
    // The screen is pushed without animation and the driver settles once, so its start-up work,
    // including the side requests it sends, has begun before the caller looks at it.
    std::shared_ptr<CommonPoiDetailController> open(std::shared_ptr<Poi> poi, bool shouldReplace = false) {
        auto screen = std::make_shared<CommonPoiDetailController>(std::move(poi), shouldReplace, true);
        navigation->pushViewController(screen, false);
        world.driver.settle(1);
        return screen;
    }
    // Counts every alert the driver still holds whose message equals the localized text of key;
    // alerts left from an earlier case count too, which is why the looping tests dismiss them at
    // the end of each case.
    size_t alertsWith(const std::string& key) {
        size_t n = 0;
        for (const auto& a : world.driver.alerts())
            if (a->message() == AuxiliaryFunc::languageText(key)) ++n;
        return n;
    }
    // Login is modelled only by whether sessionId is set; userId is left as it is, so tests that
    // need a particular user set it separately.
    void logIn(bool in) { world.context->userInfo()->sessionId = in ? std::optional<std::string>("s1") : std::nullopt; }
};

// All five side requests get one scripted answer; the test waits until the controller's count of
// running requests is back at zero, then reads the last request of each kind the server received.
TEST_F(DetailRequestsTest, SideRequestsCarryTheirParameters) {
    script("reviews", {Answer::map(reviewsAnswer({reviewMap("好")}, 1))});
    script("dishes", {Answer::map(dishesAnswer({"水煮鱼"}))});
    script("films", {Answer::map(filmsAnswer({}))});
    script("bus", {Answer::map(busLineAnswer(1, 1, {busLineMap("12路", 9000, {})}))});
    script("places", {Answer::map(codeOnly(200))});
    auto poi = completePlace(restaurant());
    auto screen = open(poi);
    ASSERT_TRUE(until([&] { return screen->currentRequestCount() == 0; }));

    auto reviews = last("reviews");
    ASSERT_TRUE(reviews);
    EXPECT_EQ(reviews->parameter("s"), "10");
    EXPECT_EQ(reviews->parameter("ref"), "POI");
    EXPECT_EQ(reviews->parameter("poiid"), "r1");
    // The reviews request takes its city from the place's cityId, while the places request below
    // asks the map engine for the city at the place's location, so the two values come from
    // different sources.
    EXPECT_EQ(reviews->parameter("c"), std::to_string(poi->cityId));
    auto dishes = last("dishes");
    ASSERT_TRUE(dishes);
    EXPECT_EQ(dishes->parameter("nf"), "01040509");
    EXPECT_EQ(dishes->parameter("bias"), "1");
    EXPECT_EQ(dishes->parameter("poiid"), "r1");
    auto films = last("films");
    ASSERT_TRUE(films);
    EXPECT_EQ(films->parameter("pic"), "04:98_140_[10000000000000000000]");
    auto bus = last("bus");
    ASSERT_TRUE(bus);
    // The bus request searches by the place's name, 川味馆.
    EXPECT_EQ(bus->parameter("k"), "川味馆");
    EXPECT_EQ(bus->parameter("s"), "10000");
    auto places = last("places");
    ASSERT_TRUE(places);
    EXPECT_EQ(places->parameter("s"), "3");
    // k is the category text from the spec, 川菜; when that text is cleared the places request is
    // not sent at all, as the next test shows.
    EXPECT_EQ(places->parameter("k"), "川菜");
    EXPECT_EQ(places->parameter("c"),
              std::to_string(world.context->mapEngine()->getCityIdFromLonLat({poi->location.x, poi->location.y})));
    // Only the presence of x is checked, not its value.
    EXPECT_TRUE(places->parameter("x").has_value());

    // Answers land in the place and the view.
    EXPECT_TRUE(poi->ruzaRaduResultIsNewwest);
    EXPECT_TRUE(poi->signatureDishesRequestSuccess);
    // The bus answer names one line, 12路, so the stored result holds exactly one entry and the
    // view builds its bus line table.
    ASSERT_TRUE(poi->busLineResult);
    EXPECT_EQ(poi->busLineResult->lineArray.size(), 1u);
    EXPECT_TRUE(screen->commonPoiDetailView->busLineTable);
    EXPECT_TRUE(screen->commonPoiDetailView->ruzaRaduTable);
    // Every kind was answered with a map body, so no network alert is raised.
    EXPECT_EQ(alertsWith("netError"), 0u);
}

// Each case prepares the place so that one side request is no longer needed and checks that the
// server's count for that kind does not grow; the count is compared with its value before the case
// because the server keeps counts across cases.
TEST_F(DetailRequestsTest, RequestsThatAreNotNeededAreNotSent) {
    struct Case {
        const char* name;
        std::function<void(Poi&)> prepare;
        const char* skipped;
    };
    const Case cases[] = {
        {"reviews already complete", [](Poi& p) { p.ruzaRaduResult = std::make_shared<RuzaRaduResult>(); p.ruzaRaduResultIsNewwest = true; }, "reviews"},
        {"films already held", [](Poi& p) { p.filmListResult = std::make_shared<DataListResult>(1); }, "films"},
        {"a subway station", [](Poi& p) { p.description->subwayTimes.push_back(std::make_shared<SubwayTime>()); }, "bus"},
        {"no category text", [](Poi& p) { p.description->category.clear(); }, "places"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every kind is scripted again for each case with a code 500 body, so each request the
        // screen does send gets an answer and the running count can return to zero.
        for (const char* kind : {"reviews", "dishes", "films", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
        size_t before = sent(c.skipped);
        auto poi = completePlace(restaurant());
        c.prepare(*poi);
        auto screen = open(poi);
        ASSERT_TRUE(until([&] { return screen->currentRequestCount() == 0; }));
        EXPECT_EQ(sent(c.skipped), before);
        // Even when no reviews request goes out, the controller's reviews request object exists
        // and its result is the one already stored on the place.
        if (std::string(c.skipped) == "reviews") {
            EXPECT_EQ(screen->ruzaRaduRequest->result(), poi->ruzaRaduResult) << "the request carries the stored reviews";
        }
        // Popping back to the root and dismissing the remaining alerts gives the next case a clean
        // stack and an alert count starting from zero.
        navigation->popToRootViewController(false);
        world.driver.settle(1);
        for (const auto& a : world.driver.alerts()) a->dismissWithClickedButtonIndex(0, false);
    }
}

// Three requests fail at the transport level, films succeed and places returns code 500 inside a
// normal body; the controller raises its network alert once, after the last running request has
// ended, rather than once per failure, and no pending alertMessage is left on the screen.
TEST_F(DetailRequestsTest, FailedSideRequestsGiveOneAlertAfterTheLastEnds) {
    script("reviews", {Answer::status(500)});
    script("dishes", {Answer::status(500)});
    script("bus", {Answer::status(500)});
    script("films", {Answer::map(filmsAnswer({}))});
    script("places", {Answer::map(codeOnly(500))});
    auto screen = open(completePlace(restaurant()));
    ASSERT_TRUE(until([&] { return screen->currentRequestCount() == 0; }));
    // At least one request of each failing kind must have reached the server, so the single alert
    // stands for real failures.
    for (const char* kind : {"reviews", "dishes", "bus"}) EXPECT_GE(sent(kind), 1u) << kind;
    EXPECT_EQ(alertsWith("netError"), 1u);
    EXPECT_FALSE(screen->alertMessage);
}

// All five answers are held so the five requests stay running; cancelRequests drops the count to
// zero at once, and releasing the held answers afterwards changes nothing: the count stays at
// zero, no alert appears and the bus line success flag stays false.
TEST_F(DetailRequestsTest, CancelledRequestsAnswerNothingAndTheCountStaysAtZero) {
    script("reviews", {Answer::hold()});
    script("dishes", {Answer::hold()});
    script("films", {Answer::hold()});
    script("bus", {Answer::hold()});
    script("places", {Answer::hold()});
    auto screen = open(completePlace(restaurant()));
    // Waiting for five held requests makes sure every side request is in flight before cancelling.
    ASSERT_TRUE(until([&] { return server.heldCount() >= 5; }));
    EXPECT_EQ(screen->currentRequestCount(), 5);
    screen->cancelRequests();
    EXPECT_EQ(screen->currentRequestCount(), 0);
    releaseAndDrain();
    EXPECT_EQ(screen->currentRequestCount(), 0);
    EXPECT_EQ(alertsWith("netError"), 0u);
    EXPECT_FALSE(screen->poiBusLineRequestSuccess);
}

// The cases show two bits of property. Bit 1 follows whether the user is logged in and wrote the
// first review (its userId equals 7); bit 2 follows whether the user is logged out and the first
// review came from this device (its clientId equals the device id). The other bit is kept.
// Example: logged in, property 3, first review by user 9 gives 2, as bit 1 is cleared and bit 2
// kept.
TEST_F(DetailRequestsTest, ThePropertyBitsFollowTheFirstReview) {
    struct Case {
        bool loggedIn;
        int property;
        int64_t firstUserId;
        std::string firstClient;
        int expected;
    };
    // The device's id is the settings value "uuid"; user 7 is the one logged in.
    const Case cases[] = {
        {true, 0, 7, "x", 1},    {true, 1, 9, "x", 0},   {true, 3, 9, "x", 2},  {true, 1, 7, "x", 1},
        {false, 0, -1, "dev", 2}, {false, 2, 9, "x", 0}, {false, 3, 9, "x", 1},
    };
    world.context->softSettingConfig()->setValue("dev", "uuid");
    world.context->userInfo()->userId = 7;
    for (const Case& c : cases) {
        logIn(c.loggedIn);
        auto poi = completePlace(restaurant());
        poi->property = c.property;
        poi->ruzaRaduResult = std::make_shared<RuzaRaduResult>();
        auto review = std::make_shared<RuzaRadu>();
        review->userId = c.firstUserId;
        review->clientId = c.firstClient;
        poi->ruzaRaduResult->ruzaRaduArray.push_back(review);
        // The controller is built on the stack and never pushed, so no side request is sent;
        // setPoiProperty runs directly against the review prepared just above.
        CommonPoiDetailController screen(poi, false, false);
        screen.setPoiProperty();
        EXPECT_EQ(poi->property, c.expected) << c.loggedIn << " " << c.property << " " << c.firstUserId;
    }
}

// Records each review the controller hands to its delegate, so the test can check that one stamped
// review produced exactly one notification.
class StampListener : public UpdateRuzaRaduDelegate {
public:
    void updateRuzaRaduAction(const std::shared_ptr<RuzaRadu>& r) override { told.push_back(r); }
    std::vector<std::shared_ptr<RuzaRadu>> told;
};

// Logged in as user 7, the place loads two reviews: user 7's old one and one by user 8. A fresh
// review by user 7 is then stamped: it replaces user 7's entry at the front of the list without
// changing the total, gets the place's name, its cityId as text and mode 1, sets property to 1,
// notifies the listener once and adds the large stamp to the scroll view.
TEST_F(DetailRequestsTest, AReviewWrittenOnThePageReplacesTheOwnOneAndIsStamped) {
    logIn(true);
    world.context->userInfo()->userId = 7;
    script("reviews", {Answer::map(reviewsAnswer({reviewMap("旧的", 7), reviewMap("别人", 8)}, 2))});
    for (const char* kind : {"dishes", "films", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
    auto listener = std::make_shared<StampListener>();
    auto poi = completePlace(restaurant());
    auto screen = open(poi);
    // The listener is set after open returns; it only matters when makeStampAction runs, which
    // comes after the reviews have loaded.
    screen->updateRuzaRaduDelegate = listener;
    ASSERT_TRUE(until([&] { return screen->currentRequestCount() == 0; }));
    ASSERT_TRUE(poi->ruzaRaduResult);
    // The total is fixed at 2 so the checks below measure the change from a known value.
    poi->ruzaRaduResult->setTotalNumOnServer(2);

    auto fresh = std::make_shared<RuzaRadu>();
    fresh->userId = 7;
    fresh->content = "新的";
    screen->makeStampAction(fresh);
    EXPECT_EQ(poi->property, 1);
    ASSERT_EQ(poi->ruzaRaduResult->ruzaRaduArray.size(), 2u);
    EXPECT_EQ(poi->ruzaRaduResult->ruzaRaduArray[0], fresh);
    EXPECT_EQ(poi->ruzaRaduResult->totalNumOnServer, 2);
    EXPECT_EQ(fresh->poiName, "川味馆");
    EXPECT_EQ(fresh->cityId, std::to_string(poi->cityId));
    EXPECT_EQ(fresh->ruzaRaduMode, 1);
    ASSERT_EQ(listener->told.size(), 1u);
    EXPECT_EQ(screen->commonPoiDetailView->stampImageView()->superview(), screen->commonPoiDetailView->scrollView().get());

    // A second reviewer's first review grows the total.
    auto other = std::make_shared<RuzaRadu>();
    // User 99 has no review in the list, so inserting one raises the total from 2 to 3, whereas
    // replacing user 7's own review above left it at 2.
    other->userId = 99;
    screen->insertRuzaRaduToPoiRuzaRaduResult(other);
    EXPECT_EQ(poi->ruzaRaduResult->totalNumOnServer, 3);
}

// A loading screen gets an incomplete stored place and one scripted answer to its retrieve
// request. Codes 200 and 201 open the common detail, subtype 1 the hotel detail; failures keep the
// loading screen with an alert: poiInvalidate for 603, dataGetError for 822, for a 200 without a
// place and for subtype 2, and netError with no answer. With shouldReplace set, each failure opens
// the common detail of the stored place instead, with no alert.
TEST_F(DetailRequestsTest, LoadingAnswersAndStoredPlaces) {
    struct Case {
        const char* name;
        Answer answer;
        bool shouldReplace;
        const char* opened;            // class on top afterwards
        const char* alertKey;          // "" none; a language key
    };
    PlaceSpec hotel = restaurant();
    hotel.subtype = 1;
    PlaceSpec odd = restaurant();
    odd.subtype = 2;
    const Case cases[] = {
        {"200", Answer::map(placeAnswer(restaurant())), false, "CommonPoiDetailController", ""},
        {"201", Answer::map(placeAnswer(restaurant(), 201)), false, "CommonPoiDetailController", ""},
        {"hotel", Answer::map(placeAnswer(hotel)), false, "HotelDetailViewController", ""},
        {"603", Answer::map(codeOnly(603)), false, "LoadingController", "poiInvalidate"},
        {"822 has no text", Answer::map(codeOnly(822)), false, "LoadingController", "dataGetError"},
        {"200 without a place", Answer::map(codeOnly(200)), false, "LoadingController", "dataGetError"},
        {"subtype 2", Answer::map(placeAnswer(odd)), false, "LoadingController", "dataGetError"},
        {"no answer", Answer::status(500), false, "LoadingController", "netError"},
        {"603 stored", Answer::map(codeOnly(603)), true, "CommonPoiDetailController", ""},
        {"subtype 2 stored", Answer::map(placeAnswer(odd)), true, "CommonPoiDetailController", ""},
        {"no answer stored", Answer::status(500), true, "CommonPoiDetailController", ""},
    };
    // The detail screens opened on success send their side requests; code 500 bodies answer them
    // so they end.
    for (const char* kind : {"reviews", "dishes", "films", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script("retrieve", {c.answer});
        // The stored place has only a uuid and a name, so the loading screen has to ask the server
        // for the rest.
        auto stored = std::make_shared<Poi>();
        stored->setUuid("r1");
        stored->name = "川味馆";
        auto loading = std::make_shared<LoadingController>(stored, c.shouldReplace);
        navigation->pushViewController(loading, false);
        world.driver.settle(1);
        // Waits until there is no poi request or it has stopped loading; the settle after it lets
        // the screen act on the answer.
        ASSERT_TRUE(until([&] { return !loading->poiRequest || !loading->poiRequest->isLoading(); }));
        world.driver.settle(1);
        EXPECT_EQ(world.driver.topScreen()->className(), c.opened);
        // Two screens in every case: the root and either the screen that replaced the loading
        // screen or, on failure, the loading screen itself.
        EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the loading screen gave its place";
        std::string key = c.alertKey;
        if (!key.empty()) {
            EXPECT_EQ(alertsWith(key), 1u);
            // For these two keys tapping the first alert button pops the loading screen, leaving
            // only the root; the netError alert is not tapped here.
            if (key == "dataGetError" || key == "poiInvalidate") {
                world.driver.tapAlertButton(0);
                world.driver.settle(1);
                EXPECT_EQ(navigation->viewControllers().size(), 1u) << "closed once answered";
            }
        } else {
            EXPECT_TRUE(world.driver.alerts().empty());
        }
        // Whatever alert remains, such as the netError one, is dismissed so the next case counts
        // from zero.
        for (const auto& a : world.driver.alerts()) a->dismissWithClickedButtonIndex(0, false);
        navigation->popToRootViewController(false);
        world.driver.settle(1);
    }
}

// A hotel answer with a stay starting three days ahead and lasting two nights. With the hotel
// opener in place, the loading screen is replaced by a hotel detail holding the answered place and
// both dates; with the opener removed, the loading screen stays on top with its loading animation
// stopped. Neither run raises an alert.
TEST_F(DetailRequestsTest, AHotelGetsTheLoadingScreensStayOrTheLoadingScreenStaysWithoutItsOpener) {
    PlaceSpec hotel = restaurant();
    hotel.subtype = 1;
    for (const char* kind : {"reviews", "dishes", "films", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
    const kit::Date checkIn = kit::Date::now().addingSeconds(3 * 86400), checkOut = checkIn.addingSeconds(2 * 86400);
    // The wired run comes first because the opener set to nullptr below is not put back.
    for (const bool wired : {true, false}) {
        SCOPED_TRACE(wired ? "wired" : "no opener");
        if (!wired) world.context->screenOpeners()->makeHotelDetail = nullptr;
        script("retrieve", {Answer::map(placeAnswer(hotel))});
        auto stored = std::make_shared<Poi>();
        stored->setUuid("r1");
        auto loading = std::make_shared<LoadingController>(stored, false, checkIn, checkOut);
        navigation->pushViewController(loading, false);
        world.driver.settle(1);
        ASSERT_TRUE(until([&] { return !loading->poiRequest || !loading->poiRequest->isLoading(); }));
        world.driver.settle(1);
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
        EXPECT_TRUE(world.driver.alerts().empty());
        if (wired) {
            auto detail = std::dynamic_pointer_cast<HotelDetailViewController>(navigation->topViewController());
            ASSERT_TRUE(detail);
            // The name comes from the answer, as the stored place carries only its uuid.
            EXPECT_EQ(detail->hotelPoi->name, "川味馆");
            EXPECT_EQ(detail->checkInDateInitValue, checkIn);
            EXPECT_EQ(detail->checkOutDateInitValue, checkOut);
            EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
        } else {
            EXPECT_EQ(navigation->topViewController(), loading);
            EXPECT_FALSE(world.context->loadingAnimationView()->isLoading());
        }
        navigation->popToRootViewController(false);
        world.driver.settle(1);
    }
}

// A place marked not newest and opened straight in the detail screen, without a loading screen,
// builds no detail view and sends nothing to the search path; drain runs all pending work first so
// a late request would still be counted.
TEST_F(DetailRequestsTest, AnIncompletePlaceOpenedDirectlyShowsNothingAndAsksNothing) {
    auto poi = completePlace(restaurant());
    poi->setIsNewwest(false);
    size_t before = server.receivedCount(kSearchPath);
    auto screen = open(poi);
    drain();
    EXPECT_FALSE(screen->commonPoiDetailView);
    EXPECT_EQ(server.receivedCount(kSearchPath), before);
}

// A complete place needs no retrieve: the loading screen opens the detail at once, and going back
// from the detail reaches the list, so the loading screen has left the stack.
TEST_F(DetailRequestsTest, ACompletePlaceOpensWithoutARequestAndBackReturnsToTheList) {
    for (const char* kind : {"reviews", "dishes", "films", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
    auto loading = std::make_shared<LoadingController>(completePlace(restaurant()), false);
    navigation->pushViewController(loading, true);
    world.driver.settle(1);
    EXPECT_EQ(sent("retrieve"), 0u);
    ASSERT_EQ(world.driver.topScreen()->className(), "CommonPoiDetailController");
    navigation->popViewController(false);
    world.driver.settle(1);
    EXPECT_EQ(world.driver.topScreen(), list.get());
    // Default stay of a hotel: now and a day later.
    EXPECT_DOUBLE_EQ(loading->checkOutDate->seconds - loading->checkInDate->seconds, 86400);
}

}  // namespace

namespace {

using namespace detail_testing;
using namespace testing_support;

// Opens a detail screen for a place whose only content is the showing abstract, which is enough
// here for the screen to request films and build its film table; each test scripts the other side
// requests.
class FilmPictureQueueTest : public DetailWorld {
protected:
    std::shared_ptr<CommonPoiDetailController> openCinema(const std::string& uuid) {
        PlaceSpec spec;
        spec.uuid = uuid;
        spec.abstracts = std::vector<XValue>{abstractMap(4, "正在上映")};
        auto screen = std::make_shared<CommonPoiDetailController>(completePlace(spec), false, true);
        navigation->pushViewController(screen, false);
        world.driver.settle(1);
        return screen;
    }
};

// The first screen's film list names two pictures and the first is held, so its picture queue is
// stuck when the screen closes. The second screen's list has one picture; once the held answer is
// released, that screen's table reloads its one row, its own picture is fetched once and the first
// screen's second picture is never requested.
TEST_F(FilmPictureQueueTest, AClosedScreenGetsNoReloadAndTheNextScreenTakesTheQueueOver) {
    for (const char* kind : {"reviews", "dishes", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
    script("films", {Answer::map(filmsAnswer({{"甲", server.url("/held/1.png")}, {"乙", server.url("/held/2.png")}}))});
    server.script("/held/1.png", Answer::hold());
    auto first = openCinema("f1");
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    // The weak pointer checks that nothing else keeps the first screen alive once the test drops
    // its own reference and the stack pops it.
    std::weak_ptr<kit::ViewController> firstGone = first;
    first.reset();
    navigation->popToRootViewController(false);  // closed by another path than back
    world.driver.settle(1);
    EXPECT_TRUE(firstGone.expired());

    // A real PNG of a blank 10 by 10 image, so the second screen's picture decodes.
    auto png = kit::Image::blank({10, 10})->pngData();
    server.script("/next/1.png", Answer::raw(png));
    script("films", {Answer::map(filmsAnswer({{"丙", server.url("/next/1.png")}}))});
    auto second = openCinema("f2");
    // Released only after the second screen is open, so the stale answer arrives while the new
    // screen owns the queue.
    server.releaseHeld();
    ASSERT_TRUE(until([&] { return second->commonPoiDetailView->filmTable &&
                                   second->commonPoiDetailView->filmTable->reloadedRows().size() == 1; }));
    EXPECT_EQ(server.receivedCount("/next/1.png"), 1u);
    EXPECT_EQ(server.receivedCount("/held/2.png"), 0u) << "the closed screen's queue went with it";
}

}  // namespace
