// Choosing a place to review: bookmarked and recent places that accept reviews, checked by
// the server, then the city's places page by page; a place opens its detail, the search
// button the place search, and a session alert sends the check again.
#include <algorithm>
#include <filesystem>

#include "account/screens/i_want_ruza_radu_view.h"
#include "personal/stores/poi_book_mark.h"
#include "search/records/poi.h"
#include "search/records/poi_list_result.h"
#include "search/requests/poi_list_request.h"
#include "search/requests/poi_statistics_request.h"
#include "search/screens/loading_controller.h"
#include "search/screens/poi_detail_base_controller.h"
#include "tests/account/review_world.h"
#include "tests/support/bookmark_records.h"
#include "tests/support/source_paths.h"

namespace {

using namespace account_testing;
using testing_support::ReviewServer;
using testing_support::XValue;

// A stored place as the detail screen leaves it, with its review mode; an empty mode gives a
// record whose body does not read.
std::shared_ptr<Poi> stored(const std::string& id, std::optional<int> mode) {
    // Name and uuid both come from the id, so rows can be matched by uuid and drawn text by name.
    auto poi = testing_support::storedPlace("店" + id, id);
    if (!mode) {
        // A body that is not valid base64 makes the record unreadable, and the list is expected to
        // skip it.
        poi->setBase64Data("!!not base64!!");
        return poi;
    }
    testing_support::PlaceSpec spec;
    spec.uuid = id;
    spec.name = "店" + id;
    // The mode goes into the place map as an integer extra. The whole map is then base64-encoded
    // into the record body.
    spec.extra = {{18, XValue::integer(*mode)}};
    poi->setBase64Data(testing_support::base64(testing_support::placeMap(spec)));
    return poi;
}

// Fixture over ReviewWorld that seeds bookmarks, recent places and the review server's city list.
// It then reads back the list screen's rows and the server's operation log.
class ReviewChoiceTest : public ReviewWorld {
protected:
    // Records are added in call order, and the check request lists them newest first.
    void bookmark(const std::string& id, std::optional<int> mode) { context->poiBookMark()->addRecord(stored(id, mode)); }
    void viewed(const std::string& id, std::optional<int> mode) { context->poiRecentBrowser()->addRecord(stored(id, mode)); }
    void cityPlaces(const std::vector<std::string>& ids) {
        for (const auto& id : ids) reviews.addPlace({.uid = id, .name = "城" + id});
    }
    // Shows the screen and answers two rounds of server traffic, enough for a check followed by
    // the first page of city places.
    std::shared_ptr<IWantRuzaRaduView> open() {
        auto screen = show(std::make_shared<IWantRuzaRaduView>());
        answered();
        answered();
        return screen;
    }
    static std::vector<std::string> listed(const IWantRuzaRaduView& screen) {
        std::vector<std::string> out;
        // Each row as uuid@index, so one string shows both the place and the number it was given.
        for (const auto& poi : screen.placeList) out.push_back(*poi->uuid + "@" + std::to_string(poi->index));
        return out;
    }
    // Going by the tests below, a refresh footer exists only while the server holds more places
    // than have been received.
    static bool footer(const IWantRuzaRaduView& screen) { return screen.tableViewPull->refreshFooterView() != nullptr; }
    std::vector<std::string> placeOps() const {
        // Keeps only operations starting with check or places; rfind at position 0 is a
        // starts-with test.
        std::vector<std::string> out;
        for (const auto& op : reviews.operations())
            if (op.rfind("check", 0) == 0 || op.rfind("places", 0) == 0) out.push_back(op);
        return out;
    }
};

TEST_F(ReviewChoiceTest, LocalPlacesAreCheckedAndServerPlacesFollowWithoutRepeats) {
    // Bookmarks, oldest first: modes 0, 4 and 5 never list; a damaged record is skipped.
    bookmark("B1", 1);
    bookmark("B0", 0);
    bookmark("B4", 4);
    bookmark("B2", 2);
    bookmark("BX", std::nullopt);
    bookmark("B3", 3);
    // Recent places: one also bookmarked, one of mode 5, and one more to list.
    viewed("R1", 1);
    viewed("B1", 1);
    viewed("R5", 5);
    viewed("R2", 2);
    reviews.setPlaceStatus("B2", 3);   // no longer open to reviews: removed
    reviews.setPlaceStatus("B3", 4);   // other bits: kept
    reviews.setPlaceStatus("R1", 1);   // removed
    std::vector<std::string> city;
    // 26 city places: S0 to S23, with B1 inserted at position 2 and R1 at 5. The first page of 20
    // therefore holds S0 to S17 plus these two repeats.
    for (int n = 0; n < 24; ++n) city.push_back("S" + std::to_string(n));
    city.insert(city.begin() + 2, "B1");  // a local place again
    city.insert(city.begin() + 5, "R1");  // a local place the check removed
    cityPlaces(city);

    auto screen = open();
    // Traced: bookmarks newest first give B3, B2 and B1, with BX unreadable and B4 and B0 left out
    // by mode. Recent places give R2 and R1, with R5 left out by mode and B1 already taken.
    EXPECT_EQ(placeOps(), (std::vector<std::string>{"check:B3,B2,B1,R2,R1", "places:0"}))
        << "newest first, bookmarks before recent places; a short list goes on to the server's places";
    // All five checked places count as local, even though the check removes two of them.
    EXPECT_EQ(screen->numLocalPoi, 5);
    const auto rows = listed(*screen);
    // 3 local rows survive the check, and the first page's 20 places lose B1 and R1 as repeats,
    // leaving 18.
    ASSERT_EQ(rows.size(), 3u + 18u);
    // Local indices keep their position in the checked list, so the removed B2 and R1 leave gaps
    // at 1 and 4, and server places start at 5.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
              (std::vector<std::string>{"B3@0", "B1@2", "R2@3", "S0@5", "S1@6"}))
        << "server places are numbered after the local ones by their place in the answer";
    // The first page spans indices 5 to 24, so its twentieth entry, S17, gets 24.
    EXPECT_EQ(rows.back(), "S17@24");
    EXPECT_EQ(screen->tableViewPull->numberOfRows(0), 21);
    EXPECT_TRUE(footer(*screen)) << "26 on the server, 20 received";
    // The places request is expected to carry bias=1.
    EXPECT_EQ(server.received(ReviewServer::kPath).back().parameter("bias"), "1");
    // Drawn as the hotel-style rows of the places, on white.
    const auto texts = ui.visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "店B3"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), text("ruzaRaduPoi")), texts.end());
    std::filesystem::create_directories(testing_support::screenshotDir());
    ASSERT_TRUE(ui.screenshot(testing_support::screenshotDir() + "/review_choice.png"));
    // The first row's frame in window coordinates, probed 4 points inside its top-right corner for
    // the white background.
    const kit::Rect firstRow = screen->tableViewPull->convertRectTo({0, 0, 320, 90}, &ui.window());
    EXPECT_EQ(ui.pixel({firstRow.maxX() - 4, firstRow.origin.y + 4}), kit::Color::whiteColor());

    // Clears earlier codes so that only the scroll's codes are compared at the end.
    takeCodes();
    screen->hasScrolledToBottom(*screen->tableViewPull);
    answered();
    EXPECT_EQ(placeOps().back(), "places:20");
    // The last six places, S18 to S23, take indices 25 to 30, and 21 + 6 = 27 rows means
    // everything has been received.
    EXPECT_EQ(listed(*screen).back(), "S23@30");
    EXPECT_EQ(screen->placeList.size(), 27u);
    EXPECT_FALSE(footer(*screen)) << "all received";
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"MSC"}));
}

TEST_F(ReviewChoiceTest, WithoutLocalPlacesTheCityListComesAtOnce) {
    // Mode 0 is never listed, so there is nothing to check and the first page of places is
    // requested directly.
    viewed("R0", 0);
    cityPlaces({"S1", "S2"});
    auto screen = open();
    EXPECT_EQ(placeOps(), (std::vector<std::string>{"places:0"}));
    // checkOk is true even though no check was sent.
    EXPECT_TRUE(screen->checkOk);
    EXPECT_EQ(listed(*screen), (std::vector<std::string>{"S1@0", "S2@1"}));
    EXPECT_FALSE(footer(*screen));
    EXPECT_TRUE(alertMessages().empty());
}

TEST_F(ReviewChoiceTest, FailuresShowNoRowsOrKeepThem) {
    struct Case {
        const char* what;
        bool local;
        const char* refused;
        int code;
        std::vector<std::string> alerts;
        size_t rows;
    };
    // A network failure (code -1) shows netError and a refused check shows dataGetError. A failed
    // page under local rows leaves those rows in place with no alert and puts the error text in
    // the footer.
    const Case cases[] = {
        {"a failed check", true, "check", -1, {"netError"}, 0},
        {"a refused check", true, "check", 500, {"dataGetError"}, 0},
        {"a failed first page without rows", false, "places", -1, {"netError"}, 0},
        {"a failed page under local rows", true, "places", -1, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty bookmark store, so only its own local row is present.
        context->poiBookMark()->deleteAllRecord();
        if (c.local) bookmark("B1", 1);
        // Three failures in a row exhaust the client's retries.
        reviews.refuseNext(c.refused, c.code, c.code < 0 ? 3 : 1);
        auto screen = open();
        std::vector<std::string> expected;
        for (const auto& key : c.alerts) expected.push_back(text(key.c_str()));
        EXPECT_EQ(alertMessages(), expected);
        EXPECT_EQ(static_cast<size_t>(screen->tableViewPull->numberOfRows(0)), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(screen->tableViewPull->refreshFooterView()->statusLabel()->text, text("xuNetError"));
        }
        // Closing alerts and returning to root resets the screen stack before the next case.
        closeAlerts();
        nav->popToRootViewController(false);
        ui.settle(1);
    }
}

TEST_F(ReviewChoiceTest, ALoginElsewhereAlertSendsTheCheckAgainLater) {
    bookmark("B1", 1);
    // Code 301 on the check is the answer that raises the login-elsewhere alert checked below.
    reviews.refuseNext("check", 301);
    auto screen = open();
    ASSERT_EQ(alertMessages(), (std::vector<std::string>{text("logInAtTheSameTime")}));
    EXPECT_FALSE(screen->checkOk);
    ASSERT_TRUE(ui.tapAlertButton(0));  // log in again later
    answered();
    answered();
    EXPECT_TRUE(screen->checkOk);
    // The refused attempt is logged as a bare check, followed by the resent check and the first
    // page.
    EXPECT_EQ(placeOps(), (std::vector<std::string>{"check", "check:B1", "places:0"}));
    EXPECT_EQ(listed(*screen), (std::vector<std::string>{"B1@0"}));
}

TEST_F(ReviewChoiceTest, APlaceOpensItsDetailAndTheButtonOpensTheSearch) {
    cityPlaces({"S1", "S2"});
    auto screen = open();
    takeCodes();
    // The sent count is taken before the tap, so exactly one statistics request can be attributed
    // to it.
    const int sentBefore = context->poiStatisticsRequest()->sent;
    // Row 1 of section 0 is S2, the second city place.
    screen->didSelectRow(*screen->tableViewPull, {0, 1});
    ui.settle(1);
    // The loading screen, or the detail it has already put in its place.
    std::shared_ptr<Poi> opened;
    bool recommends = true;
    // The loading screen holds the flag itself, while the detail screen reads it from the place.
    if (auto loading = top<LoadingController>()) {
        opened = loading->poi;
        recommends = loading->showRecommandPoi;
    } else if (auto detail = top<PoiDetailBaseController>()) {
        opened = detail->poi;
        recommends = opened->showRecommandPoi;
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->uuid, "S2");
    EXPECT_FALSE(recommends) << "no recommended places";
    ASSERT_TRUE(screen->placeList[1]->base64Data()) << "the place takes its record from the answer";
    EXPECT_FALSE(screen->placeList[1]->base64Data()->empty());
    auto& stats = *context->poiStatisticsRequest();
    EXPECT_EQ(stats.sent, sentBefore + 1);
    EXPECT_EQ(stats.poiId, "S2");
    // Rank equals the row's index, 1 here.
    EXPECT_EQ(stats.rank, 1);
    EXPECT_EQ(stats.dsrc, "MS");
    // Returns to the list screen before tapping the search button.
    nav->popToViewController(screen.get(), false);
    ui.settle(1);

    screen->poiSearchButtonClicked();
    ui.settle(1);
    EXPECT_EQ(stack().back(), "SearchInputViewController");
    std::vector<std::string> taps;
    // The row tap logged MSB with the place name and the button logged MSA, in that order.
    for (const auto& code : takeCodes())
        if (code.rfind("MSA", 0) == 0 || code.rfind("MSB", 0) == 0) taps.push_back(code);
    EXPECT_EQ(taps, (std::vector<std::string>{"MSB-城S2", "MSA"}));
}

}  // namespace
