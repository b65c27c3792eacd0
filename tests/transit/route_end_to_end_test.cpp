/*
 * These end-to-end tests script answers on a loopback protocol server, send real TrafficRequest
 * and BusLineRequest objects, and check both the parsed results and the query parameters the
 * server received. Each test scripts kSearchPath, sends, and then calls answered<R>(), which takes
 * the listener's newest result and empties the list. One test pages a stop search across two
 * scripted answers. Another feeds three kinds of damaged bytes and accepts either no result or an
 * empty one.
 */
#include <gtest/gtest.h>

#include "context/data_extensions.h"
#include "protocol/decode_xobject.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/route_answer_builder.h"
#include "transit/requests/bus_line_request.h"
#include "transit/requests/traffic_request.h"

namespace {

using namespace request_testing;
using namespace testing_support;

// script() and received() are keyed by this path, so it has to be the path that both request types
// post to.
constexpr const char* kSearchPath = "/ruvarovir/local";

class RouteEndToEndTest : public RequestTest {
protected:
    template <class R>
    std::shared_ptr<R> answered() {
        // If nothing arrives, EXPECT_TRUE records a failure but the method still returns. The
        // caller's ASSERT_TRUE then stops on the null result.
        EXPECT_TRUE(waitFor([&] { return !listener->results.empty(); }));
        // dynamic_pointer_cast yields null when the newest result is of another type.
        auto result = listener->results.empty() ? nullptr : std::dynamic_pointer_cast<R>(listener->results.back());
        // Clearing here makes the next call wait for a fresh result. Without it, the paging test's
        // second wait would return the first page at once.
        listener->results.clear();
        return result;
    }
};

TEST_F(RouteEndToEndTest, FiveBusPlansWithStepTextsAndStations) {
    RouteAnswer answer;
    answer.startName = "体育中心";
    answer.endName = "西门口";
    for (int n = 1; n <= 5; ++n) answer.plans.push_back(busPlan(n, 100));
    // The taxi line is three texts: time, distance and cost.
    answer.taxi = std::vector<std::string>{"30分钟", "12公里", "40元"};
    server.script(kSearchPath, Answer::map(routeAnswer(answer)));

    auto request = std::make_shared<TrafficRequest>(listener, requestAction(listener, &Listener::finished));
    request->type = TrafficRequest::kBus;
    request->startName = "体育中心";
    request->endName = "西门口";
    request->startLocation = {113.32f, 23.14f};
    request->sendRequest();
    auto result = answered<TrafficResult>();
    ASSERT_TRUE(result);
    // A bus request reads its plans as type 2, the same plan type the request pieces test expects
    // for type 0 and type 1.
    EXPECT_EQ(result->trafficPlanType, 2);
    ASSERT_EQ(result->trafficPlanArray.size(), 5u);
    for (const auto& plan : result->trafficPlanArray) {
        EXPECT_EQ(plan->trafficStepArray.size(), 5u);
        // Each busPlan(n, 100) yields five steps and a transfer count of 2.
        EXPECT_EQ(plan->transferTimes, 2);
        EXPECT_NE(plan->busLineInfo.find("地铁3号线→"), std::string::npos);
        for (const auto& step : plan->trafficStepArray) EXPECT_FALSE(step->stepDescription->empty());
        auto stations = plan->busStationList();
        ASSERT_TRUE(stations);
        EXPECT_EQ(stations->size(), 4u);  // 公园前 twice: the walk between the lines is over 200 m
        // A plan kept as Base64 reads back from the answer's bytes.
        auto text = getBase64EncodeDataWithRange(result->serverData, plan->dataRange.location, plan->dataRange.length);
        TrafficPlan again(2);
        again.parseTrafficPlanWithXmap(DecodeXobject::getXmapWithData(getBase64DecodeData(text)).get());
        EXPECT_EQ(again.busLineInfo, plan->busLineInfo);
    }
    auto sent = server.received(kSearchPath).back();
    EXPECT_EQ(sent.parameter("at"), "t");
    EXPECT_EQ(sent.parameter("sn"), "体育中心");
    // The start x is sent with six decimals. The request never set an end point, so no ex piece is
    // sent.
    EXPECT_EQ(sent.parameter("sx"), "113.320000");
    EXPECT_EQ(sent.parameter("ex"), std::nullopt);
}

TEST_F(RouteEndToEndTest, ABusLineSearchPagesByStops) {
    std::vector<XValue> page1, page2;
    // The first page holds ten stops and the second five, and both answers claim a total of 15, so
    // the request knows more remain after page one.
    for (int n = 0; n < 10; ++n) page1.push_back(stopMap({"站" + std::to_string(n), 113.0, 23.0, {"1路"}}, n));
    for (int n = 10; n < 15; ++n) page2.push_back(stopMap({"站" + std::to_string(n), 113.0, 23.0, {"1路"}}, n));
    // The two scripted answers are served in order, one per request.
    server.script(kSearchPath, std::vector<Answer>{Answer::map(busLineAnswer(2, 15, {}, page1)),
                                                   Answer::map(busLineAnswer(2, 15, {}, page2))});
    auto request = std::make_shared<BusLineRequest>(listener, requestAction(listener, &Listener::finished));
    request->k = "站";
    request->bty = BusLineRequest::kStopsByName;
    request->sendNewBusLineRequest();
    auto result = answered<BusLineResult>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->stopArray.size(), 10u);
    request->sendRetriveMoreBusLineRequest();
    auto more = answered<BusLineResult>();
    // Retrieving more returns the same result object with the second page appended. That is why
    // result itself now holds 15 stops.
    EXPECT_EQ(more, result);
    EXPECT_EQ(result->stopArray.size(), 15u);
    auto sent = server.received(kSearchPath);
    EXPECT_EQ(sent.at(0).parameter("i"), "0");
    // i carries the offset, 0 and then 10, which is the size of the first page. The follow-up also
    // repeats bty 3 for kStopsByName and the "at" value b.
    EXPECT_EQ(sent.at(1).parameter("i"), "10");
    EXPECT_EQ(sent.at(1).parameter("bty"), "3");
    EXPECT_EQ(sent.at(1).parameter("at"), "b");
}

TEST_F(RouteEndToEndTest, BrokenAnswersLeaveEmptyResults) {
    RouteAnswer answer;
    for (int n = 1; n <= 2; ++n) answer.plans.push_back(busPlan(n, 100));
    // Each round re-scripts the path with a different damage: garbage bytes, a truncated route
    // answer and one cut short.
    for (Answer broken : {Answer::garbage(), Answer::truncated(routeAnswer(answer)), Answer::cutShort(routeAnswer(answer))}) {
        server.script(kSearchPath, broken);
        auto route = std::make_shared<TrafficRequest>(listener, requestAction(listener, &Listener::finished));
        route->sendRequest();
        auto result = answered<TrafficResult>();
        // answered already fails the test when nothing arrives. This guard only keeps a null or
        // differently typed result from being dereferenced.
        if (result) {
            EXPECT_TRUE(result->isNull());
        }
        auto lines = std::make_shared<BusLineRequest>(listener, requestAction(listener, &Listener::finished));
        // The bus-line request is given the same broken route bytes and must come back with no
        // stops.
        lines->sendNewBusLineRequest();
        auto busLines = answered<BusLineResult>();
        if (busLines) {
            EXPECT_TRUE(busLines->stopArray.empty());
        }
    }
}

}  // namespace
