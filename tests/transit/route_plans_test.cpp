/*
 * These tests cover how TrafficResult and TrafficPlan read route answers made by the answer
 * builder, and which query pieces TrafficRequest writes. read() decodes a built answer and parses
 * it under a plan type. plan() wraps one PlanSpec in an answer and returns its only plan. The
 * cases check summary texts, the dropping of steps without text, the merging of same-named
 * stations, result fields and bias, and request pieces including escaping, omitted points and
 * renewed results.
 */
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "context/language_format.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/route_answer_builder.h"
#include "transit/requests/traffic_request.h"

namespace {

using namespace request_testing;
using namespace testing_support;

// Expected texts come from the same language table the code uses, not from fixed strings.
std::string t(const char* key) { return AuxiliaryFunc::languageText(key); }

// Every step is 100 long and has two points ending at 113.001, 23.001. Only the kind and,
// optionally, the line vary.
StepSpec step(int type, std::optional<std::string> line = std::nullopt) {
    StepSpec s;
    s.type = type;
    s.distance = 100;
    s.line = std::move(line);
    s.points = {{113.0, 23.0}, {113.001, 23.001}};
    return s;
}

class RoutePlanTest : public RequestTest {
protected:
    std::shared_ptr<TrafficResult> read(const RouteAnswer& answer, int32_t planType = 2) {
        auto result = std::make_shared<TrafficResult>();
        DecodedAnswer decoded(routeAnswer(answer));
        // The result is parsed from the decoded map together with the answer's raw bytes.
        result->parseTrafficResultWithXmap(decoded.map.get(), decoded.bytes, planType, {}, {});
        return result;
    }
    std::shared_ptr<TrafficPlan> plan(const PlanSpec& spec, int32_t planType = 2) {
        RouteAnswer answer;
        answer.plans = {spec};
        // at(0) throws if the answer produced no plan.
        return read(answer, planType)->trafficPlanArray.at(0);
    }
};

TEST_F(RoutePlanTest, SummariesOfLinesTransfersAndLength) {
    struct Case {
        const char* name;
        std::vector<StepSpec> steps;
        int64_t length;
        std::string lines, transfers, length_;
        int transferTimes;
    };
    // car2 names a road and car1 does not.
    StepSpec car1 = step(3), car2 = step(3);
    car2.carRoad = "中山路";
    // Two traces from the table. Two named buses give "A→B", a transfer text of 1 and
    // transferTimes 2, so the count follows the bus steps while the text shows one fewer. A length
    // of 999 is shown in metres, while 1000 becomes 1.0 kilometres. An unnamed bus is left out of
    // the line summary, and a single bus reads as directlyGo. The car plan's line text uses car2's
    // road and its 100 m distance.
    Case cases[] = {
        {"two buses", {step(1), step(2, "A"), step(1), step(2, "B")}, 999, "A→B",
         LanguageFormat::formatLanguageText("transferTimes", {int32_t{1}}),
         LanguageFormat::formatLanguageText("totalMeter", {int64_t{999}}), 2},
        {"a bus without a name", {step(2), step(2, "B")}, 1000, "B",
         LanguageFormat::formatLanguageText("transferTimes", {int32_t{1}}),
         LanguageFormat::formatLanguageText("totalKiloMeter", {1.0}), 2},
        {"one bus", {step(1), step(2, "7路")}, 0, "7路", t("directlyGo"),
         LanguageFormat::formatLanguageText("totalMeter", {int64_t{0}}), 1},
        {"car", {car1, car2}, 5000, t("following") + "中山路" + t("drive") + "100" + t("meter"), t("onFootOnly"),
         LanguageFormat::formatLanguageText("totalKiloMeter", {5.0}), 0},
        {"one walk", {step(1)}, 10, t("onFootOnly"), t("onFootOnly"),
         LanguageFormat::formatLanguageText("totalMeter", {int64_t{10}}), 0},
    };
    for (const Case& c : cases) {
        PlanSpec spec;
        spec.steps = c.steps;
        spec.totalLength = c.length;
        auto p = plan(spec);
        EXPECT_EQ(p->busLineInfo, c.lines) << c.name;
        EXPECT_EQ(p->transferTimesInfo, c.transfers) << c.name;
        EXPECT_EQ(p->totalLengthInfo, c.length_) << c.name;
        EXPECT_EQ(p->transferTimes, c.transferTimes) << c.name;
    }
    // Formatting with a value must differ from the bare key text. Otherwise the expected strings
    // above would not depend on their numbers.
    EXPECT_NE(LanguageFormat::formatLanguageText("totalKiloMeter", {1.0}), t("totalKiloMeter"));
}

TEST_F(RoutePlanTest, StepsWithoutTextAreDroppedAndTheEndsComeFromTheKeptOnes) {
    PlanSpec spec;
    StepSpec empty = step(7);  // a kind without text
    empty.points = {{100.0, 20.0}};
    StepSpec walk = step(1);
    walk.points = {{113.5, 23.5}, {113.6, 23.6}};
    // The first step has no text and is dropped, so the start comes from the walk's first point
    // (113.5, 23.5). The end comes from the bus step's last point, 113.001.
    spec.steps = {empty, walk, step(2, "9路")};
    auto p = plan(spec);
    ASSERT_EQ(p->trafficStepArray.size(), 2u);
    EXPECT_EQ(p->startLocation, (kit::Point{113.5f, 23.5f}));
    EXPECT_FLOAT_EQ(p->endLocation.x, 113.001f);
}

TEST_F(RoutePlanTest, AlarmStationsOfOneNameLessThan200MetresApartAreOne) {
    struct Case {
        double secondLatitude;
        size_t stations;
    } cases[] = {{23.00135, 4}, {23.00225, 5}};  // about 150 m and 250 m north
    for (const Case& c : cases) {
        StepSpec a = step(2, "1路");
        a.upStop = "甲";
        a.downStop = "乙";
        a.points = {{113.0, 23.0}, {113.0, 23.0}};
        StepSpec b = step(2, "2路");
        // 甲 and 乙 come from a, b adds only 甲, and d adds 丙 and 丁. b's 甲 lies at the second
        // latitude while a's 甲 lies at 23.0. Within 200 m they merge into 4 stations; farther
        // apart, 甲 appears twice and there are 5.
        b.upStop = "乙";  // boards where the last step left: not added again
        b.downStop = "甲";
        b.points = {{113.0, 23.0}, {113.0, c.secondLatitude}};
        StepSpec d = step(2, "3路");
        d.upStop = "丙";
        d.downStop = "丁";
        PlanSpec spec;
        spec.steps = {a, b, d};
        auto list = plan(spec)->busStationList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->size(), c.stations) << c.secondLatitude;
        EXPECT_EQ(list->front()->name, "甲");
    }
    PlanSpec walkOnly;
    walkOnly.steps = {step(1)};
    // A walk-only plan has no station list at all, a null list rather than an empty one.
    EXPECT_FALSE(plan(walkOnly)->busStationList());
}

TEST_F(RoutePlanTest, ResultsCarryPlansStationsTaxiAndState) {
    RouteAnswer answer;
    answer.startName = "起点";
    answer.endName = "终点";
    answer.plans = {busPlan(1, 50), busPlan(2, 50)};
    answer.taxi = std::vector<std::string>{"30分钟", "12公里", "40元"};
    answer.state = 3;
    answer.stateDescription = "说明";
    // Read under plan type 3, each plan takes its type and start name from the result.
    auto result = read(answer, 3);
    ASSERT_EQ(result->trafficPlanArray.size(), 2u);
    EXPECT_EQ(result->trafficPlanArray[1]->startName, "起点");
    EXPECT_EQ(result->trafficPlanArray[1]->trafficPlanType, 3);
    EXPECT_EQ(result->trafficResultExtraInfo->taxiCost, "40元");
    EXPECT_EQ(result->resultState, 3);
    EXPECT_EQ(result->resultStateDes, "说明");
    EXPECT_FALSE(result->isNull());
    // Only the first plan takes the bias, as the two checks show.
    result->setBias(2);
    EXPECT_EQ(result->trafficPlanArray[0]->bias, 2);
    EXPECT_EQ(result->trafficPlanArray[1]->bias, 0);

    RouteAnswer stations;
    // A result of type 2 carries candidate start stations instead of plans.
    stations.resultType = 2;
    stations.startStations = {{"天河", {113.3, 23.1}}, {"天河北", {113.31, 23.12}}};
    auto candidates = read(stations);
    EXPECT_EQ(candidates->resultType, 2);
    ASSERT_EQ(candidates->startAlternativeStationArray.size(), 2u);
    EXPECT_EQ(candidates->startAlternativeStationArray[1]->location, (kit::Point{113.31f, 23.12f}));
    candidates->setBias(2);  // a bus answer takes no preference
    // An answer with nothing in it reads as null.
    EXPECT_TRUE(read(RouteAnswer{})->isNull());
}

TEST_F(RoutePlanTest, RouteRequestPieces) {
    struct Case {
        const char* name;
        std::function<void(TrafficRequest&)> fill;
        std::string pieces;
        int32_t planType;
    } cases[] = {
        {"never set", [](TrafficRequest&) {}, "&type=0&i=0&s=5&w=1", 2},
        {"bus ignores bias", [](TrafficRequest& r) { r.type = 1; r.bias = 3; }, "&type=1&i=0&s=5&w=1", 2},
        {"car sends bias", [](TrafficRequest& r) { r.type = 2; r.bias = 3; }, "&type=2&bias=3&i=0&s=5&w=1", 3},
        {"walking, names and points",
         [](TrafficRequest& r) {
             r.type = 3;
             r.startName = "";
             r.endName = "x&c=1";
             r.startLocation = {116.5f, 39.75f};
             r.endLocation = {116.4f, -1};
         },
         "&type=3&sn=&en=x%26c=1&sx=116.500000&sy=39.750000&i=0&s=5&w=1", 1},
        {"a start on the meridian is not sent", [](TrafficRequest& r) {
             r.startLocation = {0, 39.9f};
             r.endLocation = {116.4f, 39.9f};
         },
         "&type=0&ex=116.400002&ey=39.900002&i=0&s=5&w=1", 2},
    };
    for (const Case& c : cases) {
        Probe<TrafficRequest> r;
        c.fill(r);
        EXPECT_EQ(r.pieces(), c.pieces) << c.name;
        EXPECT_EQ(r.getTrafficPlanType(), c.planType) << c.name;
    }
    Probe<TrafficRequest> r;
    r.newSearch();
    auto first = r.trafficResult();
    RouteAnswer answer;
    answer.plans = {busPlan(1, 20)};
    r.answer(routeAnswer(answer));
    // A new search replaces the result object. The old one keeps the plan parsed from the answer.
    r.newSearch();
    EXPECT_NE(r.trafficResult(), first);
    EXPECT_EQ(first->trafficPlanArray.size(), 1u);
}

}  // namespace
