/*
 * Checks the query-string pieces that search requests build. The pieces come from the request's
 * own fields, its search place, the login session and the versions held for its filters. Each test
 * wraps a request in a Probe, fills in fields or sends and cancels it, then compares pieces() or
 * requestParameter() with an expected string. Most expected strings are a shared prefix plus a
 * tail for each case. The fixture puts the device at the origin before every test, so any position
 * piece comes only from the fields a case sets.
 */
#include <gtest/gtest.h>

#include "account/records/user_info.h"
#include "context/auxiliary_func_alerts.h"
#include "protocol/records/place_object.h"
#include "search/requests/poi_statistics_request.h"
#include "search/requests/poi_list_request.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "search/requests/signature_dishes_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

// Every PoiListRequest's pieces begin with this text in these tests; each case appends only what
// its fields add, starting with the ext piece.
constexpr const char* kCommon = "&dty=1&nf=0001030405060708090a0b11121314151617&s=20&w=1&ts=T&cmv=1&subty=0&hs=all";

class PlaceRequestTest : public RequestTest {
protected:
    // Runs the base fixture first, then puts the device location at (0, 0), which every test here
    // starts from.
    void SetUp() override {
        RequestTest::SetUp();
        setDeviceLocation(MapPoint{0, 0});
    }
};

// The kind of search place decides the coordinate pieces: a chosen place gives x and y, the map
// centre gives cx and cy, and the user's position or a plain point gives neither. A centre at (0,
// 0) is dropped, and so is x without y. Coordinates print with six decimals, so 116.5 becomes
// "116.500000".
TEST_F(PlaceRequestTest, PlaceRequestPiecesFollowTheSearchPlaceAndTheLogin) {
    struct Case {
        const char* name;
        std::function<void(PoiRequest&)> fill;
        std::string tail;
    } cases[] = {
        {"defaults", [](PoiRequest&) {}, "&ext=cf"},
        {"a chosen place gives x and y",
         [](PoiRequest& r) { r.setSearchPlace(PlaceObject("p", 116.5, 39.75, PlaceObject::kChosenPlace)); },
         "&x=116.500000&y=39.750000&ext=cf"},
        {"the map centre gives cx and cy",
         [](PoiRequest& r) { r.setSearchPlace(PlaceObject("c", 116.5, 39.75, PlaceObject::kMapCenter)); },
         "&cx=116.500000&cy=39.750000&ext=cf"},
        {"the user's position gives neither",
         [](PoiRequest& r) { r.setSearchPlace(PlaceObject("me", 116.5, 39.75, PlaceObject::kMyPosition)); }, "&ext=cf"},
        {"a plain point gives neither",
         [](PoiRequest& r) { r.setSearchPlace(PlaceObject("pt", kit::Point{116.5f, 39.75f})); }, "&ext=cf"},
        {"a centre at (0, 0) is not sent",
         [](PoiRequest& r) { r.setSearchPlace(PlaceObject("c", 0, 0, PlaceObject::kMapCenter)); }, "&ext=cf"},
        {"x without y is not sent", [](PoiRequest& r) { r.x = 116.5f; }, "&ext=cf"},
        {"id, info, extra action and extensions",
         [](PoiRequest& r) {
             r.poiId = "p9";
             // The ampersand is sent as %26 so it cannot split the query, while '=' is kept as it
             // is; the expected tail shows "i%26c=2".
             r.info = "i&c=2";
             r.appendAction = "nosearch";
             // An empty extension adds nothing, and "busline;mix" is joined after cf with ';',
             // giving "ext=cf;busline;mix".
             r.appendExt("");
             r.appendExt("busline;mix");
         },
         "&poiid=p9&info=i%26c=2&appendaction=nosearch&ext=cf;busline;mix"},
    };
    for (const Case& c : cases) {
        Probe<PoiListRequest> r;
        r.dty = 1;
        c.fill(r);
        // i is set after fill, so the page piece is always "&i=0" and always comes last, whatever
        // a case changed.
        r.i = 0;
        std::string pieces = r.pieces();
        EXPECT_EQ(pieces, std::string(kCommon) + c.tail + "&i=0") << c.name;
    }
    // A default request on a logged-in user gains a sessionid piece, placed before ext.
    context->userInfo()->sessionId = "sess";
    Probe<PoiListRequest> r;
    EXPECT_EQ(r.pieces(), std::string(kCommon) + "&sessionid=sess&ext=cf&i=0");
}

// Two versions are held: c7 for the filters of city 5, and n3 for the whole-country filters. A
// request in city 5 therefore sends both cfv and nfv, and a request in city 6 sends only nfv.
TEST_F(PlaceRequestTest, ListSearchPiecesAndTheirOmissions) {
    holdVersion(context->filtersCfvDictionary(), 5, "c7");
    holdVersion(context->filtersDictionary(), FilterOption::kWholeCountry, "n3");
    struct Case {
        const char* name;
        std::function<void(PoiListRequest&)> fill;
        std::string tail;
    } cases[] = {
        {"word", [](PoiListRequest& r) { r.k = "餐厅"; }, "&i=0&cfv=c7&nfv=n3&k=餐厅"},
        {"an ampersand in the word stays in the word", [](PoiListRequest& r) { r.k = "x&c=1"; },
         "&i=0&cfv=c7&nfv=n3&k=x%26c=1"},
        {"filter and bias", [](PoiListRequest& r) {
             r.flt = "11:2;13:1";
             r.bias = "1";
             r.k = "w";
         },
         "&i=0&flt=11:2;13:1&bias=1&cfv=c7&nfv=n3&k=w"},
        {"an id list sends nothing else", [](PoiListRequest& r) {
             r.idlist = "a,b";
             r.flt = "11:2";
             r.k = "w";
             r.bias = "1";
         },
         "&i=0&idlist=a,b"},
        {"a city without metadata sends no city version", [](PoiListRequest& r) { r.c = 6; },
         "&i=0&nfv=n3"},
    };
    for (const Case& c : cases) {
        Probe<PoiListRequest> r;
        // The city is set before fill, so a case such as city 6 can override it.
        r.c = 5;
        c.fill(r);
        EXPECT_EQ(r.pieces(), std::string(kCommon) + "&ext=cf" + c.tail) << c.name;
    }
    Probe<PoiListRequest> r;
    // Neither city 0 nor a negative city yields a filter version.
    EXPECT_EQ(r.getFilterOptionVersion(0), std::nullopt);
    EXPECT_EQ(r.getFilterOptionVersion(-1), std::nullopt);
}

// pieces() also sets searchRegion as a side effect. Setting x and y names the chosen position.
// Clearing x and setting the l-position in the request's own city names the current position.
TEST_F(PlaceRequestTest, TheSearchRegionNamesWhereTheSearchLooks) {
    Probe<PoiListRequest> r;
    r.x = 116.5f;
    r.y = 39.75f;
    r.pieces();
    EXPECT_EQ(r.searchRegion, AuxiliaryFunc::languageText("selectPosition"));
    r.x = 0;
    r.lx = 116.5f;
    r.ly = 39.75f;
    r.lc = r.c;
    r.pieces();
    EXPECT_EQ(r.searchRegion, AuxiliaryFunc::languageText("myCurrentPosition"));
}

TEST_F(PlaceRequestTest, NextPagesCountThePlacesHeld) {
    Probe<PoiListRequest> r;
    r.k = "w";
    // newSearch resets the page offset to 0 before the first answer arrives.
    r.newSearch();
    EXPECT_EQ(r.i, 0);
    ListPage page;
    page.a = ResultGroup();
    page.a->places = {fullPlace(0)};
    ResultGroup b;
    for (int n = 1; n <= 20; ++n) b.places.push_back(fullPlace(n));
    b.total = 45;
    page.b = b;
    r.answer(listPage(page));
    // 21 places are held, one in group a and 20 in group b, yet the next page asks from 20. The
    // group-a place is held but is not counted in the offset.
    ASSERT_EQ(r.poiSearchResult()->dataListArray.size(), 21u);
    r.nextPage();
    EXPECT_EQ(r.i, 20);
    EXPECT_NE(r.pieces().find("&i=20"), std::string::npos);

    // A filter change starts again at the first page with a fresh result.
    auto before = r.poiSearchResult();
    r.flt = "12:1";
    r.sendFilterRequest();
    // Cancelling right after the send means no answer replaces the fresh, empty result checked
    // below.
    r.cancelRequest();
    EXPECT_EQ(r.i, 0);
    EXPECT_NE(r.poiSearchResult(), before);
    EXPECT_TRUE(r.poiSearchResult()->dataListArray.empty());

    // Bus lines page by the lines held.
    r.newSearch();
    std::vector<XValue> lines;
    for (int n = 0; n < 10; ++n) lines.push_back(XValue::map({{16, XValue::text(std::to_string(n))}}));
    ListPage buses;
    // The ten entries under key 16 are what nextPage counts, so the offset becomes 10.
    buses.busLines = XValue::map({{0, XValue::integer(1)}, {1, XValue::integer(30)}, {16, maps(lines)}});
    r.answer(listPage(buses));
    r.nextPage();
    EXPECT_EQ(r.i, 10);
}

// Each case sends a report and then cancels it. An empty id drops poiid, and a subtype of -1 drops
// subty; poirank and dty=1 stay in every case. The source goes into dsrc in the full parameter
// string, not into the pieces.
TEST_F(PlaceRequestTest, StatisticsReportPieces) {
    struct Case {
        int rank, subtype;
        std::string id, source, tail;
    } cases[] = {
        {3, 0, "p1", "SC", "&poiid=p1&subty=0&poirank=3&dty=1"},
        {2, -1, "p2", "MD", "&poiid=p2&poirank=2&dty=1"},
        {0, 1, "", "HD", "&subty=1&poirank=0&dty=1"},
    };
    for (const Case& c : cases) {
        Probe<PoiStatisticsRequest> r;
        r.sendPoiStatisticsRequest(c.rank, c.subtype, c.id, c.source);
        r.cancelRequest();
        EXPECT_EQ(r.pieces(), c.tail) << c.source;
        EXPECT_NE(r.requestParameter().find("&at=f&v=13"), std::string::npos);
        EXPECT_NE(r.requestParameter().find("&dsrc=" + c.source), std::string::npos);
    }
}

TEST_F(PlaceRequestTest, PositionLookupAndDishesPieces) {
    Probe<ReverseLocatePoiRequest> lookup;
    // This prefix differs from kCommon only in its dty value.
    std::string common = "&dty=6&nf=0001030405060708090a0b11121314151617&s=20&w=1&ts=T&cmv=1&subty=0&hs=all";
    EXPECT_EQ(lookup.pieces(), common + "&ext=cf");
    lookup.k = "天河&x=1";
    lookup.x = 113.25f;
    lookup.y = 23.125f;
    // k comes after ext, and its ampersand is escaped to %26 as in the list request.
    EXPECT_EQ(lookup.pieces(), common + "&x=113.250000&y=23.125000&ext=cf&k=天河%26x=1");

    Probe<SignatureDishesRequest> dishes;
    dishes.bias = "1";
    // This request has its own nf value, and ext already sits inside the shared prefix.
    std::string dishCommon = "&dty=24&nf=0102030405070809&s=20&w=1&ts=T&cmv=1&subty=0&hs=all&ext=cf";
    EXPECT_EQ(dishes.pieces(), dishCommon + "&i=0");  // no bias before a result exists
    dishes.newSearch();
    // The answer has 200 under key 0 and two dishes under key 2 then key 1. The first dish's
    // integer id -5 is held as the text "-5"; the second dish has no id.
    dishes.answer(XValue::map({{0, XValue::integer(200)},
                               {2, XValue::map({{1, maps({XValue::map({{1, XValue::integer(-5)}, {4, XValue::text("虾饺")}}),
                                                           XValue::map({{4, XValue::text("烧卖")}})})}})}}));
    auto held = dishes.signatureDishesResult();
    ASSERT_EQ(held->signatureDishes->signatureDishArray.size(), 2u);
    EXPECT_EQ(held->signatureDishes->signatureDishArray[0]->dishId, "-5");
    dishes.nextPage();
    // After two dishes the next page starts at 2, and bias now appears because a result exists.
    EXPECT_EQ(dishes.pieces(), dishCommon + "&i=2&bias=1");
}

}  // namespace
