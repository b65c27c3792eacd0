/*
 * Each page of a list answer is fed into one PoiSearchResult, in order, through
 * parseDataListResultWithXmap, and the tests check what the result gathers. The A result is placed
 * only from the first page. The total comes from the B group, read as a signed 32-bit value.
 * Records of unknown subtypes are dropped but still counted. City answers split into
 * centre-and-bounds or a city list. The position lookup of ReverseLocatePoiRequest is checked the
 * same way through a probe.
 */
#include <gtest/gtest.h>

#include "search/requests/poi_list_request.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

class PlaceListResultTest : public RequestTest {
protected:
    // Both the decoded map and its raw bytes of each page go into the same result for one city, so
    // later pages add to what earlier pages left.
    std::shared_ptr<PoiSearchResult> read(const std::vector<XValue>& pages, int city = 1) {
        auto result = std::make_shared<PoiSearchResult>(city);
        for (const XValue& page : pages) {
            DecodedAnswer answer(page);
            result->parseDataListResultWithXmap(answer.map.get(), answer.bytes);
        }
        return result;
    }
    // Builds count full places numbered from first. A total left as nullopt means the group
    // carries no total at all.
    static ResultGroup places(int count, int first = 0, std::optional<int64_t> total = std::nullopt) {
        ResultGroup group;
        for (int n = 0; n < count; ++n) group.places.push_back(fullPlace(first + n));
        group.total = total;
        return group;
    }
};

// Two pages of 1 A and 20 B places give 41 items, because the second page's A is dropped.
// receivedRecordCount counts only the 40 B records. rawPoiDataArray holds one entry per page.
// dataIndex restarts on each page, so item 20 has index 0. Only the last item, 40, is marked
// newest.
TEST_F(PlaceListResultTest, TheAResultStandsFirstAndOnlyOnTheFirstPage) {
    ListPage first;
    first.a = places(1, 100, 999);
    first.a->displayMode = 0;
    first.b = places(20, 0, 45);
    first.b->info = "info-1";
    first.b->keyInfo = "key";
    ListPage second;
    second.a = places(1, 200);
    second.a->displayMode = 1;
    second.b = places(20, 20, 45);
    auto result = read({listPage(first), listPage(second)});
    ASSERT_EQ(result->dataListArray.size(), 41u);
    EXPECT_TRUE(result->poiAt(0)->isAresult);
    EXPECT_EQ(result->poiAt(0)->uuid, "place-100");
    EXPECT_FALSE(result->poiAt(1)->isAresult);
    EXPECT_EQ(result->totalNumberOnServer, 45);
    EXPECT_EQ(result->displayMode, 1);  // still read from the ignored group
    EXPECT_EQ(result->info, "info-1");
    EXPECT_EQ(result->keyInfo, "key");
    EXPECT_EQ(result->receivedRecordCount(), 40);
    EXPECT_EQ(result->rawPoiDataArray.size(), 2u);
    EXPECT_EQ(result->poiAt(20)->dataIndex, 0);
    EXPECT_EQ(result->poiAt(21)->dataIndex, 1);
    EXPECT_TRUE(result->poiAt(40)->isNewwest);
}

// Only the B total counts: an A total alone leaves 0. The value keeps its low 32 bits as signed,
// so 0xFFFFFFFF reads as -1 and 0x100000005 as 5.
TEST_F(PlaceListResultTest, TotalsComeFromTheBGroupSignExtended) {
    struct Case {
        std::optional<int64_t> aTotal, bTotal;
        int64_t expected;
    } cases[] = {{7, std::nullopt, 0}, {7, 30, 30}, {std::nullopt, 0xFFFFFFFFLL, -1}, {std::nullopt, 0x100000005LL, 5}};
    for (const Case& c : cases) {
        ListPage page;
        page.a = places(1, 0, c.aTotal);
        page.b = places(1, 1, c.bTotal);
        EXPECT_EQ(read({listPage(page)})->totalNumberOnServer, c.expected);
    }
}

// A subtype-2 record placed second is left out without leaving a null gap. It still counts among
// the 4 received records and the 1 skipped.
TEST_F(PlaceListResultTest, RecordsOfUnknownSubtypesAreLeftOutAndCounted) {
    ListPage page;
    page.b = places(3, 0, 10);
    PlaceSpec odd;
    odd.subtype = 2;
    page.b->places.insert(page.b->places.begin() + 1, placeMap(odd));
    auto result = read({listPage(page)});
    ASSERT_EQ(result->dataListArray.size(), 3u);
    for (const auto& item : result->dataListArray) EXPECT_TRUE(item);
    EXPECT_EQ(result->skippedRecordCount, 1);
    EXPECT_EQ(result->receivedRecordCount(), 4);
}

TEST_F(PlaceListResultTest, CityAnswersAreToldApart) {
    ListPage bounds;
    bounds.cityBounds = cityBounds(116.39751, 39.9, {116.39751, 116.5}, {39.8, 40.0});
    auto city = read({listPage(bounds)});
    ASSERT_TRUE(city->cityCenterAndBoundsResult);
    EXPECT_TRUE(city->cityResultList.empty());
    const auto& c = *city->cityCenterAndBoundsResult;
    // The centre is divided in double and then narrowed to float. The lon array is divided in
    // float. The two expectations follow those two paths.
    EXPECT_EQ(c.center.x, static_cast<float>(11639751 / 100000.0));
    EXPECT_EQ(c.lonArray.at(0), static_cast<float>(11639751) / 100000.0f);
    EXPECT_EQ(c.latArray.size(), 2u);

    // A bounds answer with empty arrays still gives a centre, and its arrays stay empty.
    ListPage noBounds;
    noBounds.cityBounds = cityBounds(113.0, 23.0, {}, {});
    auto centreOnly = read({listPage(noBounds)});
    EXPECT_EQ(centreOnly->cityCenterAndBoundsResult->center.y, 23.0f);
    EXPECT_TRUE(centreOnly->cityCenterAndBoundsResult->lonArray.empty());

    ListPage cities;
    cities.cityList = cityList({{1, 12}, {5, 3}});
    // Two pages of two cities each give four entries. Each page appends its list.
    auto list = read({listPage(cities), listPage(cities)});
    EXPECT_FALSE(list->cityCenterAndBoundsResult);
    ASSERT_EQ(list->cityResultList.size(), 4u);  // appended, not replaced
    EXPECT_EQ(list->cityResultList[1]->cityId, 5);
    EXPECT_EQ(list->cityResultList[1]->resultNumberInCity, 3);
    ListPage oneCity;
    oneCity.cityList = maps({XValue::map({{1, XValue::integer(9)}})});
    // A city entry without key 2 gets a result count of 0.
    auto missingCount = read({listPage(oneCity)});
    EXPECT_EQ(missingCount->cityResultList.at(0)->resultNumberInCity, 0);
}

TEST_F(PlaceListResultTest, StatusesAndWrongKindsAtTheTopLevel) {
    ListPage page;
    page.statuses = std::vector<int64_t>{1, 0, -1};
    auto result = read({listPage(page)});
    EXPECT_EQ(result->statusArray, (std::vector<int64_t>{1, 0, -1}));
    // Every top-level key here holds a value of the wrong kind, so each is ignored. Even so, the
    // page's raw data is kept, leaving one entry in rawPoiDataArray.
    auto wrong = read({XValue::map({{0, XValue::text("200")},
                                    {2, maps({})},
                                    {3, XValue::text("b")},
                                    {4, XValue::integer(1)},
                                    {5, texts({"x"})},
                                    {6, XValue::integer(2)},
                                    {17, XValue::map({})},
                                    {35, XValue::text("s")}})});
    EXPECT_EQ(wrong->responseCode, 0);
    EXPECT_TRUE(wrong->dataListArray.empty());
    EXPECT_FALSE(wrong->isBuslineResult);
    EXPECT_FALSE(wrong->cityCenterAndBoundsResult);
    EXPECT_EQ(wrong->rawPoiDataArray.size(), 1u);
}

// The lookup keeps the code (201) and the total (3) as sent, drops the subtype-5 record, and marks
// the last kept place newest. After newSearch, an answer with total 0 and no places leaves the
// list empty.
TEST_F(PlaceListResultTest, PositionLookupKeepsEveryKnownPlace) {
    Probe<ReverseLocatePoiRequest> r;
    r.newSearch();
    PlaceSpec odd;
    odd.subtype = 5;
    r.answer(XValue::map({{0, XValue::integer(201)},
                          {2, XValue::map({{1, XValue::integer(3)}, {2, maps({fullPlace(1), placeMap(odd), fullPlace(2)})}})}}));
    auto result = r.reverseLocatePoiResult();
    EXPECT_EQ(result->responseCode, 201);
    EXPECT_EQ(result->totalNumber, 3);
    ASSERT_EQ(result->poiListArray.size(), 2u);
    EXPECT_TRUE(result->poiListArray[1]->isNewwest);
    r.newSearch();
    r.answer(XValue::map({{0, XValue::integer(200)}, {2, XValue::map({{1, XValue::integer(0)}})}}));
    EXPECT_TRUE(r.reverseLocatePoiResult()->poiListArray.empty());
}

}  // namespace
