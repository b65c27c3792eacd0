// The hotel home screen: the default stay, the built-in position and filter choices, the
// my-position row, the filter-data request and the search against the loopback server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "context/kovra_map_init.h"
#include "hotel/records/hotel_main_view_data.h"
#include "hotel/requests/hotel_list_request.h"
#include "hotel/screens/hotel_list_controller.h"
#include "hotel/screens/hotel_main_view.h"
#include "kit/base/date_format.h"
#include "kit/ui/containers/alert_view.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/hotel_answers.h"

namespace {

using namespace search_testing;
using testing_support::XValue;

// The stay and the clock are read in China's time zone.
class ChinaTime {
public:
    // Any existing TZ is kept so the destructor can restore it. tzset makes the C library read the
    // zone again.
    ChinaTime() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        // In POSIX form CST-8 is eight hours ahead of UTC, so local dates follow the Chinese
        // calendar day.
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    ~ChinaTime() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        // This also drops any clock a test installed, since the default-stay test replaces
        // kit::Date's clock for each case.
        kit::Date::setClock(nullptr);
    }

private:
    // Stays empty when TZ was unset, and then the destructor unsets it again.
    std::optional<std::string> saved_;
};

// Hotel n gets uuid hn and name 酒店n, e.g. h0 and 酒店0, so the records differ.
XValue hotelRecord(int n) {
    testing_support::HotelSpec spec;
    spec.uuid = "h" + std::to_string(n);
    spec.name = "酒店" + std::to_string(n);
    return testing_support::hotelMap(spec);
}

// Builds a list answer from a status code and a count of hotels. A count of 0 gives the empty
// answer used for filter data and for searches with no result.
XValue listAnswer(int code, int count) {
    std::vector<XValue> hotels;
    for (int n = 0; n < count; ++n) hotels.push_back(hotelRecord(n));
    return XValue::map({{0, XValue::integer(code)},
                        {3, XValue::map({{1, XValue::integer(count)}, {2, XValue::array(0x21, hotels)}})}});
}

class HotelHomeTest : public SearchScreenTest {
protected:
    HotelHomeTest() {
        // Unmatched requests get 404. Requests are routed by their appendaction parameter,
        // "search" when it is absent, so answers scripted under #search and #nosearch reply to
        // them.
        server.script(kSearchPath, Answer::status(404));
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            return r.parameter("appendaction").value_or("search");
        });
        // By default filter data succeeds with an empty list, so open() returns unless a test
        // scripts another code.
        server.script(std::string(kSearchPath) + "#nosearch", Answer::map(listAnswer(200, 0)));
        guangzhou = world->context->mapEngine()->getCityIdFromCityName(std::string("广州"));
    }
    std::shared_ptr<HotelMainView> open(int city) {
        auto home = std::make_shared<HotelMainView>(city);
        navigation().pushViewController(home, false);
        ui().settle(1);
        // Opening waits until the filter-data request stops loading, so each test starts with the
        // city's answer applied.
        until([&] { return !home->noSearchRequest()->isLoading(); });
        return home;
    }
    // The hotel list searches only: a fix also sends the context's own requests down this path,
    // at times no test controls.
    std::vector<ProtocolServer::Received> searchesSent() {
        // Keeps requests with dty 1 and no appendaction, which are the search taps. Filter-data
        // requests always carry appendaction.
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : server.received(kSearchPath))
            if (!r.parameter("appendaction") && r.parameter("dty") == "1") out.push_back(r);
        return out;
    }
    kit::AlertView* lastAlert() {
        // Walks the whole list and keeps the last live view that is an AlertView. Expired entries
        // are skipped, and the result is nullptr if there is none.
        kit::AlertView* found = nullptr;
        for (const auto& weak : *world->context->alertViews())
            if (auto view = weak.lock()) found = dynamic_cast<kit::AlertView*>(view.get());
        return found;
    }
    int guangzhou = 0;
};

TEST_F(HotelHomeTest, DefaultStayStartsYesterdayBefore5AndTodayFrom5) {
    ChinaTime china;
    struct Case {
        double now;
        const char* in;
        const char* out;
    };
    // 04:59 and 05:00 straddle the cut-off. The 12-01 03:00 case still starts on 11-30, so the
    // previous day crosses the month end.
    const Case cases[] = {
        {1797177600, "2026-12-13", "2026-12-14"},  // 00:00
        {1797195540, "2026-12-13", "2026-12-14"},  // 04:59
        {1797195600, "2026-12-14", "2026-12-15"},  // 05:00
        {1797263940, "2026-12-14", "2026-12-15"},  // 23:59
        {1796065200, "2026-11-30", "2026-12-01"},  // 12-01 03:00, across the month end
        {1796054340, "2026-11-30", "2026-12-01"},  // 11-30 23:59
    };
    for (const Case& c : cases) {
        // The clock returns the fixed case time, so getCheckDate computes the stay from it.
        kit::Date::setClock([t = c.now] { return t; });
        HotelMainView::getCheckDate();
        const auto& stay = world->context->hotelMainViewData();
        EXPECT_EQ(kit::formatDate(*stay->checkInDate, "yyyy-MM-dd"), c.in) << c.now;
        EXPECT_EQ(kit::formatDate(*stay->checkOutDate, "yyyy-MM-dd"), c.out) << c.now;
        // The request writes four-digit years for its three-letter pattern.
        EXPECT_EQ(kit::formatDate(*stay->checkInDate, "yyy-MM-dd"), c.in);
    }
}

TEST_F(HotelHomeTest, BuiltInPositionDependsOnBeingInTheCityAndTypesStartWithAnyOnly) {
    struct Case {
        bool inCity;
        int posIndex;
        size_t mainRows;
        std::string shown;
        const char* flt;
    };
    // Outside the city the position is index 0 (all areas) with one main row. Inside, it is index
    // 10 (附近5000米), with the my-position row making two. flt carries the index as 11:0 or 11:10.
    const Case cases[] = {{false, 0, 1, world->context->text("allArea"), "11:0;12:0"},
                          {true, 10, 2, "附近5000米", "11:10;12:0"}};
    for (const Case& c : cases) {
        // The test treats this fix as inside Guangzhou.
        if (c.inCity) world->fix(113.3, 23.2);
        auto home = open(guangzhou);
        ASSERT_TRUE(home->currentScopePickerObject);
        // There are eleven built-in position items. Items 2 and 10 hang under parents 1 and 6.
        EXPECT_EQ(home->defaultScopeFilterOptionValueItemArray.size(), 11u);
        EXPECT_EQ(home->defaultScopeFilterOptionValueItemArray[2]->parent, 1);
        EXPECT_EQ(home->defaultScopeFilterOptionValueItemArray[10]->parent, 6);
        EXPECT_EQ(home->hotelPosIndex, c.posIndex);
        EXPECT_EQ(home->currentScopePickerObject->mainPickerArray.size(), c.mainRows);
        EXPECT_EQ(home->positionText(), c.shown);
        if (c.inCity) {
            // Inside the city, main row 1 is my position and sub row 3 is the last of its four
            // radius items.
            EXPECT_EQ(home->currentScopePickerObject->mainSelectedrow, 1);
            EXPECT_EQ(home->currentScopePickerObject->subSelectedRow, 3);
            EXPECT_EQ(home->currentScopePickerObject->subPickerArray[1].size(), 4u);
        }
        ASSERT_TRUE(home->currentTypePickerObject);
        ASSERT_EQ(home->currentTypePickerObject->mainPickerArray.size(), 1u);
        EXPECT_EQ(home->currentTypePickerObject->mainPickerArray[0]->name, "不限");
        EXPECT_EQ(home->typeText(), "不限");

        server.script(std::string(kSearchPath) + "#search", Answer::map(listAnswer(200, 2)));
        const size_t before = searchesSent().size();
        home->searchHotelWithOrder();
        // The second tap must send nothing, so exactly one more search is counted.
        home->searchHotelWithOrder();  // a second tap while the first runs
        ASSERT_TRUE(until([&] { return dynamic_cast<HotelListController*>(top()) != nullptr; }));
        const auto sent = searchesSent();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().parameter("flt"), c.flt);
        EXPECT_EQ(sent.back().parameter("c"), std::to_string(guangzhou));
        // Returning to the root ends the case, so the next case opens a fresh home.
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(HotelHomeTest, MyPositionRowFollowsTheUserInAndOutOfTheCity) {
    world->fix(113.3, 23.2);
    auto home = open(guangzhou);
    auto& picker = *home->currentScopePickerObject;
    ASSERT_EQ(HotelMainView::getMyCurrentPositionIndex(picker.mainPickerArray), 1);
    // Leaving: the row goes and the position falls back to all areas.
    EXPECT_TRUE(home->removeMyCurrentPositionFilterItemWithIndex(1));
    EXPECT_EQ(HotelMainView::getMyCurrentPositionIndex(picker.mainPickerArray), -1);
    // Coming back: the row is added again, radius 5000 m chosen.
    EXPECT_TRUE(home->refreshMyPositionRowAfterList());
    EXPECT_EQ(HotelMainView::getMyCurrentPositionIndex(picker.mainPickerArray), 1);
    EXPECT_EQ(home->hotelPosIndex, 10);
    EXPECT_EQ(picker.buttonTitle, "附近5000米");
    // Radius items start at the given index: four items run from 7 to 10, and the last is 附近5000米,
    // matching hotelPosIndex 10.
    const auto radius = HotelMainView::getNearByFilterItemArrayWithIndex(7);
    ASSERT_EQ(radius.size(), 4u);
    EXPECT_EQ(radius[0]->index, 7);
    EXPECT_EQ(radius[3]->index, 10);
    EXPECT_EQ(radius[3]->name, "附近5000米");
    // A chosen position survives the return.
    home->filterFinishedWithMainIndex(1, 1);
    EXPECT_EQ(home->hotelPosIndex, 8);
    EXPECT_FALSE(home->refreshMyPositionRowAfterList());
    EXPECT_EQ(home->hotelPosIndex, 8);
}

TEST_F(HotelHomeTest, FilterDataAnswersAndTheUnsupportedCity) {
    struct Case {
        int code;
        bool blocksSearch;
    };
    // 200 succeeds. 702 and 703 mark the city unsupported, block searches and show its message in
    // an alert.
    const Case cases[] = {{200, false}, {702, true}, {703, true}};
    for (const Case& c : cases) {
        server.script(std::string(kSearchPath) + "#nosearch", Answer::map(listAnswer(c.code, 0)));
        auto home = open(guangzhou);
        EXPECT_EQ(home->noSearchSuccessed(), c.code == 200) << c.code;
        EXPECT_EQ(home->unsupportCityId() == guangzhou, c.blocksSearch) << c.code;
        const size_t before = searchesSent().size();
        home->searchHotelWithOrder();
        ui().settle(1);
        if (c.blocksSearch) {
            EXPECT_EQ(searchesSent().size(), before) << c.code;
            ASSERT_TRUE(lastAlert());
            EXPECT_EQ(lastAlert()->message(), *home->unsupportMessage());
            EXPECT_FALSE(home->isControllerPushed());
            // Another city searches again.
            home->selectCityWithCityId(guangzhou + 1);
            EXPECT_EQ(home->hotelPosIndex, 0);
            EXPECT_EQ(home->hotelFilterIndex, 0);
        } else {
            // Its search, retries included, has ended before the next city counts the searches:
            // a late one would count there.
            ASSERT_TRUE(until([&] { return !home->hotelListRequest()->isLoading(); })) << c.code;
            // Closing the modal background lets the loop pop back for the next case.
            home->modalBlackBackGroundViewClosed();
        }
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    // The first hotel list request of a new city is the filter-data one (the context's own
    // requests come at any time).
    std::vector<ProtocolServer::Received> lists;
    // dty 1 and subty 1 select hotel list requests. The earliest must be the filter-data one, so
    // opening a city asks for filter data before any search.
    for (const auto& r : server.received(kSearchPath))
        if (r.parameter("dty") == "1" && r.parameter("subty") == "1") lists.push_back(r);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.front().parameter("appendaction"), "nosearch");
}

TEST_F(HotelHomeTest, SearchAroundAChosenPlaceSendsItsPointAndOnlyTheType) {
    auto home = open(guangzhou);
    auto place = std::make_shared<Poi>();
    place->name = "天河城";
    place->location = {113.32f, 23.13f};
    // A chosen place replaces the position. flt then keeps only the type part 12:0, and x carries
    // the place's longitude.
    home->filterFinishedWithPosition(place);
    EXPECT_EQ(home->positionText(), "天河城");
    server.script(std::string(kSearchPath) + "#search", Answer::map(listAnswer(200, 0)));
    home->searchHotelWithOrder();
    // An empty answer brings the no-result alert, and no list screen is pushed.
    ASSERT_TRUE(until([&] { return lastAlert() != nullptr; }));
    EXPECT_EQ(lastAlert()->message(), "找不到你要的结果");
    const auto sent = searchesSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().parameter("flt"), "12:0");
    EXPECT_EQ(sent.back().parameter("x").value_or("").substr(0, 6), "113.32");
    ASSERT_TRUE(home->specifyPlace());
    EXPECT_EQ(home->specifyPlace()->poiSearchType, PlaceObject::kChosenPlace);
    EXPECT_FALSE(home->isControllerPushed());
}

TEST(HotelHomeReservationLine, NumbersAfterTheDollarSplitAtBarsAndSlashes) {
    // The text before $ is the label, and the rest is split at | and /. With no $, the whole text
    // is both the label and the only number.
    const auto [label, numbers] = HotelMainView::splitReservePhone("鹭行$400-1|400-2/400-3");
    EXPECT_EQ(label, "鹭行");
    EXPECT_EQ(numbers, (std::vector<std::string>{"400-1", "400-2", "400-3"}));
    const auto [bare, one] = HotelMainView::splitReservePhone("4008");
    EXPECT_EQ(bare, "4008");
    EXPECT_EQ(one, std::vector<std::string>{"4008"});
}

}  // namespace
