// What the place detail screen does for the taps of its view: share texts, telephone numbers,
// the bookmark button, coupon rows and the screens the blocks open.
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "context/kovra_map_init.h"
#include "channels/records/channel_records.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/poi_channel_screens.h"
#include "kit/ui/containers/alert_view.h"
#include "personal/stores/poi_book_mark.h"
#include "transit/requests/bus_line_request.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "search/records/description.h"
#include "tests/search/detail/detail_world.h"
#include "ui/buttons/buttons_view.h"
#include "ui/labels/label_img_view.h"

namespace {

using namespace detail_testing;
using namespace testing_support;

// Expected strings come from the language table, so they follow its wording instead of fixed text.
std::string text(const char* key) { return AuxiliaryFunc::languageText(key); }

TEST(PlaceShareText, BuildsFromWhatThePlaceHas) {
    MapScreenWorld world;
    auto bare = std::make_shared<Poi>();
    bare->name = "小店";
    CommonPoiDetailController plain(bare, false, false);
    // A name alone gets a closing full stop, then the line from the language table.
    EXPECT_EQ(plain.smsText(), "小店。\n" + text("fromKovraMap"));

    bare->name = "小店。";
    // A name that already ends in a full stop keeps it and gets no second one.
    EXPECT_EQ(plain.smsText(), "小店。\n" + text("fromKovraMap")) << "no second full stop";

    auto full = std::make_shared<Poi>();
    full->name = "川味馆";
    full->address = "天河路1号";
    full->phoneNumber = "020-1";
    full->description = std::make_shared<Description>();
    full->description->cuisines = {"川菜", "湘菜"};
    full->description->perCapita = 80;
    full->description->taste = "8";
    CommonPoiDetailController rich(full, false, false);
    // The parts are joined with ", \n". Cuisines are joined with ", ", per capita gets a ￥ sign,
    // and the taste closes with the full stop.
    EXPECT_EQ(rich.smsText(), "川味馆, \n" + text("address") + ":天河路1号, \n" + text("tel") + ":020-1,\n" +
                                  text("cuisines") + ": 川菜, 湘菜,\n" + text("perCapita") + ":￥80," + text("taste") +
                                  ":8。\n" + text("fromKovraMap"));
}

TEST(PlaceTelephone, SplitsAtBarsAndSlashes) {
    // Both | and / split numbers, and a string with neither gives a list of one.
    EXPECT_EQ(PoiDetailBaseController::telephoneNumbers("020-1|020-2/020-3"),
              (std::vector<std::string>{"020-1", "020-2", "020-3"}));
    EXPECT_EQ(PoiDetailBaseController::telephoneNumbers("020-1"), (std::vector<std::string>{"020-1"}));
}

class DetailActionsTest : public DetailWorld {
protected:
    // Every kind of request the detail screen sends is first answered with code 500. The screen is
    // then pushed, and the call returns only once no request is in flight, so each test starts
    // from a quiet screen.
    std::shared_ptr<CommonPoiDetailController> open(std::shared_ptr<Poi> poi) {
        for (const char* kind : {"reviews", "dishes", "films", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
        auto screen = std::make_shared<CommonPoiDetailController>(std::move(poi), false, true);
        navigation->pushViewController(screen, false);
        world.driver.settle(1);
        until([&] { return screen->currentRequestCount() == 0; });
        return screen;
    }
    LabelImgView& bookmarkButton(CommonPoiDetailController& screen) {
        // The bookmark button is the second label-image view of the bottom toolbar; at(1) throws
        // if the bar has fewer views.
        auto* bar = dynamic_cast<ButtonsView*>(screen.commonPoiDetailView->bottomToolBtnsView().get());
        return *bar->labelImgViews().at(1);
    }
};

TEST_F(DetailActionsTest, BookmarkingTwiceAddsThenAsksToCancel) {
    PlaceSpec spec;
    spec.uuid = "b1";
    spec.name = "书店";
    auto poi = completePlace(spec);
    auto screen = open(poi);
    auto store = world.context->poiBookMark();
    ASSERT_TRUE(world.driver.tap(*bookmarkButton(*screen).bgButton()));
    // The first tap stores the place, relabels the button to cancel, and shows a confirmation
    // alert.
    EXPECT_TRUE(store->hasBookmarkRecord(poi));
    EXPECT_EQ(bookmarkButton(*screen).subTitleLabel()->text, "取消收藏");
    ASSERT_EQ(world.driver.alerts().size(), 1u);
    EXPECT_EQ(world.driver.alerts()[0]->message(), text("bookmarkOk"));
    world.driver.advance(0.1);
    world.driver.settle(1);
    EXPECT_TRUE(world.driver.alerts().empty()) << "the confirmation goes after 0.1 s";

    ASSERT_TRUE(world.driver.tap(*bookmarkButton(*screen).bgButton()));
    ASSERT_EQ(world.driver.alerts().size(), 1u);
    // The second tap removes nothing yet; it asks through an alert tagged as the cancel-bookmark
    // question, and button 1 confirms.
    EXPECT_EQ(world.driver.alerts()[0]->tag, PoiDetailBaseController::kCancelBookmarkTag);
    world.driver.tapAlertButton(1);
    world.driver.settle(1);
    EXPECT_FALSE(store->hasBookmarkRecord(poi));
    EXPECT_EQ(bookmarkButton(*screen).subTitleLabel()->text, "收藏");
    auto codes = this->codes();
    std::vector<std::string> bookmarkCodes;
    for (const auto& c : codes)
        if (c == "SES" || c == "SET" || c == "SEU" || c == "SEV") bookmarkCodes.push_back(c);
    // Of the four codes filtered here, the log must hold SES, SET and SEU in that order and never
    // SEV.
    EXPECT_EQ(bookmarkCodes, (std::vector<std::string>{"SES", "SET", "SEU"}));
}

TEST_F(DetailActionsTest, CouponRowsOutsideTheListAreIgnored) {
    PlaceSpec spec;
    // One abstract of type 22 and one of type 13 give a single coupon row and a single show row.
    spec.abstracts = std::vector<XValue>{abstractMap(22, "满100减20"), abstractMap(13, "话剧")};
    auto screen = open(completePlace(spec));
    size_t depth = navigation->viewControllers().size();
    // Coupon indexes below zero or past the list open nothing.
    for (int index : {-1, 2, 99}) screen->dyCouponCellClicked(index);
    screen->dyPoiCellClicked("0");   // a coupon is no show
    screen->dyPoiCellClicked("-1");
    // Show rows that are coupons, negative or not numbers open nothing either; the depth check
    // below proves no screen was pushed.
    screen->dyPoiCellClicked("x");
    world.driver.settle(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    screen->dyCouponCellClicked(0);
    world.driver.settle(1);
    auto* coupon = dynamic_cast<CouponDetailController*>(world.driver.topScreen());
    ASSERT_TRUE(coupon);
    ASSERT_TRUE(coupon->coupon);
    // Index 0 opens the coupon detail for the coupon built by the spec.
    EXPECT_EQ(coupon->coupon->couponId, "master");
    navigation->popViewController(false);
    // Row "1" is the show abstract, which opens the show detail screen.
    screen->dyPoiCellClicked("1");
    world.driver.settle(1);
    EXPECT_EQ(world.driver.topScreen()->className(), "ShowDetailController");
}

}  // namespace

namespace {

using namespace detail_testing;
using namespace testing_support;

// Reuses the detail screen helpers, which open the screen and script answers.
class StationSearchTest : public DetailActionsTest {};

TEST_F(StationSearchTest, AStationNameSearchAnswersWithAListOrOneAlert) {
    struct Case {
        const char* name;
        Answer answer;
        const char* alertKey;  // "" for the result list
    };
    // Each case scripts one bus answer: one line opens the result list, the two other counts and a
    // 500 status each give one alert.
    const Case cases[] = {
        {"lines", Answer::map(busLineAnswer(1, 1, {busLineMap("1号线", 9000, {})})), ""},
        {"nothing", Answer::map(busLineAnswer(0, 0, {})), "sorryCannotFindTrafficInfo"},
        {"unsupported", Answer::map(busLineAnswer(3, 0, {})), "buslineUnsupported"},
        {"no answer", Answer::status(500), "netError"},
    };
    PlaceSpec station;
    station.name = "体育西路站";
    auto screen = open(completePlace(station));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script("bus", {c.answer});
        screen->searchBusStations("体育西路");
        // Waits for the bus request to finish, then checks that the typed name went out as
        // parameter k.
        ASSERT_TRUE(until([&] { return !screen->busLineRequest()->isLoading(); }));
        EXPECT_EQ(last("bus")->parameter("k"), "体育西路");
        if (std::string(c.alertKey).empty()) {
            EXPECT_EQ(world.driver.topScreen()->className(), "BuslineResultController");
            // Going back leaves the detail screen on top for the next case.
            navigation->popViewController(false);
            world.driver.settle(1);
        } else {
            ASSERT_EQ(world.driver.alerts().size(), 1u);
            EXPECT_EQ(world.driver.alerts()[0]->message(), text(c.alertKey));
            // Button 0 dismisses the alert so the next case starts with none.
            world.driver.tapAlertButton(0);
            world.driver.settle(1);
        }
    }
    // Cancelling the waiting view stops the search: nothing answers.
    script("bus", {Answer::hold()});
    screen->searchBusStations("体育西路");
    // The held answer keeps the request open, so the waiting view is still up when it is closed.
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    screen->modalBlackBackGroundViewClosed();
    // Answers released after the close must neither raise an alert nor push a screen.
    releaseAndDrain();
    EXPECT_TRUE(world.driver.alerts().empty());
    EXPECT_EQ(world.driver.topScreen(), screen.get());
}

}  // namespace
