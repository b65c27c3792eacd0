/*
 * Damaged place, route and bus-line answers must decode or be rejected without crashing the
 * parsers. The test encodes two valid answers and damages them over 3000 rounds. Each round copies
 * one of the two answers and changes some bytes, cuts it short, or repeats part of it. Any damaged
 * copy that still decodes to a map is handed to four parsers in turn. Their lists are then walked,
 * and the test passes if nothing crashes and enough rounds got past decoding.
 */
#include <gtest/gtest.h>

#include <random>

#include "search/records/poi_list_result.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/route_answer_builder.h"
#include "transit/records/traffic_result.h"

namespace {

using namespace request_testing;
using namespace testing_support;

class DamagedAnswersTest : public RequestTest {};

// Every parser of place, route and bus-line answers reads damaged answers (bytes changed, cut
// or repeated, chosen by a fixed seed) without crashing.
TEST_F(DamagedAnswersTest, EveryParserSurvivesChangedAndCutAnswers) {
    ListPage page;
    page.b = ResultGroup();
    for (int n = 0; n < 3; ++n) page.b->places.push_back(fullPlace(n));
    page.busLines = busLineAnswer(1, 2, {busLineMap("1路", 100, {{"a", 113, 23, {"1路"}}, {"b", 113.1, 23.1, {}}})});
    page.cityBounds = cityBounds(113, 23, {113}, {23});
    page.cityList = cityList({{1, 2}});
    page.scopePicker = std::vector<int64_t>{0, 1};
    RouteAnswer route;
    route.plans = {busPlan(1, 30)};
    route.startStations = {{"s", {113, 23}}};
    // The two answers alternate by round parity: a list page carrying places, bus lines, city
    // bounds, a city list and a scope picker, and a route answer with one bus plan and one start
    // station.
    const std::vector<std::vector<uint8_t>> originals = {listPage(page).encode(), routeAnswer(route).encode()};

    // The fixed seed makes every run apply the same damage, so any crash can be repeated.
    std::mt19937 random(21);
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = originals[round % 2];
        switch (random() % 3) {
            case 0:
                // Between one and four bytes get random values, since random() % 4 gives 0 to 3.
                for (int flips = 1 + random() % 4; flips > 0; --flips) bytes[random() % bytes.size()] = random() & 0xFF;
                break;
            // Keeps a prefix shorter than the whole answer, possibly empty.
            case 1: bytes.resize(random() % bytes.size()); break;
            default: {
                size_t at = random() % bytes.size();
                // Repeats the prefix in place; for example, at = 3 turns ABCDEF into ABCABCDEF.
                bytes.insert(bytes.begin() + at, bytes.begin(), bytes.begin() + at);
            }
        }
        // Damaged bytes that no longer decode to a map skip the parsers.
        auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
        if (!map) continue;
        ++decoded;
        PoiSearchResult places(1);
        places.parseDataListResultWithXmap(map.get(), bytes);
        // Every entry the place parser kept must still yield a place.
        for (size_t i = 0; i < places.dataListArray.size(); ++i) ASSERT_TRUE(places.poiAt(i));
        ReverseLocatePoiResult lookup(1);
        lookup.parseReverseLocatePoiResultWithXmap(map.get(), bytes);
        TrafficResult result;
        result.parseTrafficResultWithXmap(map.get(), bytes, 2, {}, {});
        // The plans' station lists, and the lines' stop lists below, are only walked; the only
        // check is that nothing crashes.
        for (const auto& plan : result.trafficPlanArray) plan->busStationList();
        BusLineResult lines;
        lines.parseBusLineResultWithXmap(map.get(), bytes);
        for (const auto& line : lines.lineArray) line->busStopList();
    }
    // More than 100 of the 3000 rounds must reach the parsers, so the test never passes just
    // because decoding rejects nearly everything.
    EXPECT_GT(decoded, 100);
}

}  // namespace
