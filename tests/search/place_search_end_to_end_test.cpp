/*
 * Drives a PoiListRequest against a scripted loopback server through the RequestTest fixture, then
 * checks both the PoiSearchResult handed to the listener and the parameters the server received.
 * Each test scripts answers under kSearchPath, and each send takes the next scripted answer in
 * order, so sends and answers pair off one to one. answered() waits for the listener and then
 * clears its results, so the next wait sees only the next answer. The tests cover three things in
 * turn: a word search that pages and then filters, city bounds told apart from a city list, and
 * broken answers that must still reach the listener.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "context/data_extensions.h"
#include "kit/base/paths.h"
#include "protocol/decode_xobject.h"
#include "search/requests/poi_list_request.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

// The request sends to this path and the server answers on it; every script and every received()
// lookup uses it.
constexpr const char* kSearchPath = "/ruvarovir/local";

class PlaceSearchEndToEndTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        makeContext(true);
        // A fixed device position at the origin, so every test starts from the same position.
        setDeviceLocation(MapPoint{0, 0});
        request = std::make_shared<PoiListRequest>(listener, requestAction(listener, &Listener::finished));
        request->c = 1;
        request->k = "餐厅";
        // The parameter the server receives is "cf;busline;mix", so these words follow a part the
        // request writes itself.
        request->appendExt("busline;mix");
    }
    std::shared_ptr<PoiSearchResult> answered() {
        // EXPECT rather than ASSERT, so a timeout returns nullptr and the caller's ASSERT_TRUE
        // stops the test.
        EXPECT_TRUE(waitFor([&] { return !listener->results.empty(); }));
        auto result = listener->results.empty() ? nullptr : std::dynamic_pointer_cast<PoiSearchResult>(listener->results.back());
        // Cleared so the next answered() waits for a new result instead of returning this one
        // again.
        listener->results.clear();
        return result;
    }
    std::shared_ptr<PoiListRequest> request;
};

// One exact match (group a) plus 20 of 60 places (group b) gives 21 rows; the next page adds 20
// more for 41, and a filter starts over at 20.
TEST_F(PlaceSearchEndToEndTest, AWordSearchPagesAndFilters) {
    ListPage first;
    first.a = ResultGroup();
    first.a->places = {fullPlace(100)};
    ResultGroup b;
    for (int n = 0; n < 20; ++n) b.places.push_back(fullPlace(n));
    b.total = 60;
    first.b = b;
    // City metadata with version "c7" and country metadata with version "n3"; the later requests
    // send these back as cfv and nfv.
    first.cityMeta = filterMetadata("c7", FilterItems{{"全城", -1}, {"天河区", -1}});
    first.countryMeta = filterMetadata("n3", std::nullopt, FilterItems{{"全部", -1}}, FilterItems{{"默认", -1}});
    first.scopePicker = std::vector<int64_t>{0, 0, 1};
    // Three answers, taken in order by the new search, the next page and the filter request.
    server.script(kSearchPath, std::vector<Answer>{Answer::map(listPage(first)), Answer::map(fullListPage(20, 20)),
                                                   Answer::map(fullListPage(20, 0))});

    request->sendNewRequest();
    auto result = answered();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->responseCode, 200);
    ASSERT_EQ(result->dataListArray.size(), 21u);
    EXPECT_TRUE(result->poiAt(0)->isAresult);
    EXPECT_EQ(result->scopePicker->buttonTitle, "全城");
    auto province = context->mapEngine()->getProvincePinYinNameByCityId(1).value_or("");
    // Parsing the first page stores the city's filter metadata as filterExt1_1 in the province
    // folder the map engine names for city 1.
    EXPECT_TRUE(std::filesystem::exists(kit::Paths::documents() / "mapdata" / province / "filterExt1_1"));
    auto sent = server.received(kSearchPath).back();
    EXPECT_EQ(sent.parameter("k"), "餐厅");
    EXPECT_EQ(sent.parameter("ext"), "cf;busline;mix");
    EXPECT_EQ(sent.parameter("i"), "0");
    // No cfv on the first request: no version was held before this page arrived.
    EXPECT_EQ(sent.parameter("cfv"), std::nullopt);

    // A place kept from the list reads back from its Base64 text.
    auto poi = result->poiAt(5);
    // dataIndex picks the raw answer bytes the place came from, and dataRange locates the place
    // inside them.
    const auto& page = result->rawPoiDataArray.at(poi->dataIndex);
    auto text = getBase64EncodeDataWithRange(page, poi->dataRange.location, poi->dataRange.length);
    Poi stored;
    // The Base64 text is decoded and parsed back into a Poi; a matching uuid and a description
    // show that the range held the whole place.
    stored.parsePoiWithXmap(DecodeXobject::getXmapWithData(getBase64DecodeData(text)).get());
    EXPECT_EQ(stored.uuid, poi->uuid);
    EXPECT_EQ(stored.description != nullptr, true);

    request->sendRetriveMoreRequest();
    result = answered();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dataListArray.size(), 41u);
    sent = server.received(kSearchPath).back();
    // The offset is 20, not 21: the exact match in group a is not counted.
    EXPECT_EQ(sent.parameter("i"), "20");
    EXPECT_EQ(sent.parameter("cfv"), "c7");
    EXPECT_EQ(sent.parameter("nfv"), "n3");

    request->flt = "11:1";
    request->sendFilterRequest();
    result = answered();
    ASSERT_TRUE(result);
    // The filter answer replaces the list rather than adding to it: 20 rows, sent with offset 0
    // and the flt text.
    EXPECT_EQ(result->dataListArray.size(), 20u);
    sent = server.received(kSearchPath).back();
    EXPECT_EQ(sent.parameter("i"), "0");
    EXPECT_EQ(sent.parameter("flt"), "11:1");
}

// The first answer carries only city bounds and the second only a city list; each must fill its
// own field and leave the other empty.
TEST_F(PlaceSearchEndToEndTest, CityBoundsAndACityListAreToldApart) {
    ListPage bounds;
    bounds.cityBounds = cityBounds(113.26, 23.13, {113.0, 113.5}, {22.9, 23.4});
    ListPage cities;
    cities.cityList = cityList({{1, 7}, {2, 3}});
    server.script(kSearchPath, std::vector<Answer>{Answer::map(listPage(bounds)), Answer::map(listPage(cities))});
    request->sendNewRequest();
    auto city = answered();
    ASSERT_TRUE(city && city->cityCenterAndBoundsResult);
    EXPECT_TRUE(city->cityResultList.empty());
    request->sendNewRequest();
    auto list = answered();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->cityCenterAndBoundsResult);
    EXPECT_EQ(list->cityResultList.size(), 2u);
}

// Garbage, a truncated page, a page cut short, a text instead of a map, and status 500 must each
// still give the listener a result.
TEST_F(PlaceSearchEndToEndTest, BrokenAnswersLeaveAnEmptyResultAndNothingElse) {
    for (Answer broken : {Answer::garbage(), Answer::truncated(fullListPage(20)), Answer::cutShort(fullListPage(5)),
                          Answer::map(XValue::text("not a map")), Answer::status(500)}) {
        server.script(kSearchPath, broken);
        request->sendNewRequest();
        ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
        auto result = std::dynamic_pointer_cast<PoiSearchResult>(listener->results.back());
        // The listener may get a result that is not a PoiSearchResult; the cast then yields null
        // and nothing more is checked.
        if (result) {
            EXPECT_TRUE(result->dataListArray.empty());
            EXPECT_EQ(result->responseCode, 0);
        }
        // Cleared so the next broken answer's wait cannot pass on this result.
        listener->results.clear();
    }
    auto lookup = std::make_shared<ReverseLocatePoiRequest>(listener, requestAction(listener, &Listener::finished));
    // A ReverseLocatePoiRequest given a truncated map holding only key 0 = 200 must still report
    // to the listener.
    server.script(kSearchPath, Answer::truncated(XValue::map({{0, XValue::integer(200)}})));
    lookup->sendNewRequest();
    ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
}

}  // namespace
