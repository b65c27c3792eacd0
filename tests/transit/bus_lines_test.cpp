/*
 * Checks how a bus-line answer is parsed into a line and its stops, and how a bus-line request
 * builds its query pieces and pages through answers. The parse cases vary the stop count and
 * compare the names, summaries and arrays the line takes from it. The request cases fill fields,
 * start a new search and compare the query text, then feed scripted answers and read back page
 * offsets and the accumulated result.
 */
#include <gtest/gtest.h>

#include "context/language_format.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/route_answer_builder.h"
#include "transit/requests/bus_line_request.h"

namespace {

using namespace request_testing;
using namespace testing_support;

class BusLineTest : public RequestTest {
protected:
    // Stops 0.01 degrees apart in both directions, each served by the same two lines.
    static std::vector<StopSpec> stops(int count) {
        std::vector<StopSpec> list;
        for (int n = 0; n < count; ++n)
            list.push_back({"站" + std::to_string(n), 113.0 + n * 0.01, 23.0 + n * 0.01, {"1路", "2路"}});
        return list;
    }
};

TEST_F(BusLineTest, LinesTakeTheirEndsSummariesAndStops) {
    struct Case {
        int stops;
        std::optional<std::string> start, end, info;
    } cases[] = {{3, "站0", "站2", "站1"}, {1, "站0", "站0", std::nullopt}, {0, std::nullopt, std::nullopt, std::nullopt}};
    // Three, one and zero stops: start and end come from the first and last stop, one stop gives
    // no line info, and zero gives no names at all.
    for (const Case& c : cases) {
        BusLine line;
        line.parseBusLineWithXmap(DecodedAnswer(busLineMap("1路", 12345, stops(c.stops))).map.get());
        EXPECT_TRUE(line.hasDecode());
        EXPECT_EQ(line.startName, c.start);
        EXPECT_EQ(line.endName, c.end);
        EXPECT_EQ(line.lineInfo, c.info);
        // The length 12345 becomes 12.345 in the kilometre text.
        EXPECT_EQ(line.totalLengthInfo, LanguageFormat::formatLanguageText("totalKiloMeter", {12.345}));
        EXPECT_EQ(line.acrossStopInfo, LanguageFormat::formatLanguageText("acrossNumStop", {int32_t(c.stops)}));
        EXPECT_EQ(line.lonArray.size(), static_cast<size_t>(c.stops));
        EXPECT_EQ(line.trafficPlanType, 4);
    }
    BusLine line;
    line.parseBusLineWithXmap(DecodedAnswer(busLineMap("1路", 100, stops(2))).map.get());
    EXPECT_FLOAT_EQ(line.latArray[1], 23.01f);
    EXPECT_EQ(line.stopArray[0]->allLineInfo, "1路，2路");
    // busStopList is built once and kept: after a stop is dropped it still returns the same
    // two-element list.
    const auto& places = line.busStopList();
    line.stopArray.pop_back();
    EXPECT_EQ(&line.busStopList(), &places);
    EXPECT_EQ(line.busStopList().size(), 2u);

    BusStop lonely;
    lonely.parseBusStopWithXmap(DecodedAnswer(stopMap({"站", 1, 1, {}})).map.get());
    EXPECT_EQ(lonely.allLineInfo, "");
}

TEST_F(BusLineTest, PiecesPagesAndDistances) {
    struct Case {
        const char* name;
        std::function<void(BusLineRequest&)> fill;
        std::string pieces;
    } cases[] = {
        {"empty key, no position", [](BusLineRequest& r) { r.k = ""; }, "&i=0&s=10&w=1"},
        {"name", [](BusLineRequest& r) { r.k = "1路&bty=9"; r.bty = 4; }, "&k=1路%26bty=9&bty=4&i=0&s=10&w=1"},
        {"nearby stops on the meridian",
         [](BusLineRequest& r) {
             // A zero longitude leaves both coordinates out of the query.
             r.x = 0;
             r.y = 23.0f;
             r.bty = 1;
         },
         "&bty=1&i=0&s=10&w=1"},
        {"nearby lines", [](BusLineRequest& r) { r.x = 113.5f; r.y = 23.25f; r.bty = 2; },
         "&x=113.500000&y=23.250000&bty=2&i=0&s=10&w=1"},
    };
    setDeviceLocation(MapPoint{113.2f, 23.1f});  // never sent: a bus-line search keeps no position
    for (const Case& c : cases) {
        Probe<BusLineRequest> r;
        c.fill(r);
        r.newSearch();
        EXPECT_EQ(r.pieces(), c.pieces) << c.name;
    }

    // Stop pages: each answer adds its three stops, so the offset moves to 3 and six stops add up,
    // measured to the request's point.
    Probe<BusLineRequest> r;
    r.bty = 1;
    r.x = 0;
    r.y = 23.0f;
    r.newSearch();
    std::vector<XValue> stopMaps;
    for (const auto& s : stops(3)) stopMaps.push_back(stopMap(s));
    r.answer(busLineAnswer(2, 9, {}, stopMaps));
    r.nextPage();
    EXPECT_EQ(r.pageOffset(), 3);
    r.answer(busLineAnswer(2, 9, {}, stopMaps));
    auto result = r.busLineResult();
    ASSERT_EQ(result->stopArray.size(), 6u);
    EXPECT_GT(result->stopArray[0]->distance, 11000000.0f);  // measured to (0, 23)
    EXPECT_EQ(result->rawBusLineDataArray.size(), 2u);

    Probe<BusLineRequest> lines;
    lines.newSearch();
    std::vector<XValue> lineMaps;
    for (int n = 0; n < 10; ++n) lineMaps.push_back(busLineMap(std::to_string(n), 100, stops(2)));
    lines.answer(busLineAnswer(1, 25, lineMaps));
    lines.nextPage();
    // Ten lines on the first page move the offset to 10, and the one line from the second answer
    // is stored at 10 with data index 1.
    EXPECT_EQ(lines.pageOffset(), 10);
    lines.answer(busLineAnswer(1, 25, {lineMaps[0]}));
    EXPECT_EQ(lines.busLineResult()->lineArray.at(10)->dataIndex, 1);
    lines.answer(busLineAnswer(0, 0, {}));
    lines.nextPage();
    EXPECT_EQ(lines.pageOffset(), 0);  // nothing found: start again, result kept
    EXPECT_EQ(lines.busLineResult()->lineArray.size(), 11u);
}

}  // namespace
