/*
 * These tests cover TrafficStep parsing and the text that setStepDescriptionWithnextTrafficStep
 * builds from a step's neighbours, a heading and a first-step flag. step() parses one built step
 * map, and spec() makes a bare step of a given kind and distance. Each case in the table pairs one
 * condition with the expected text and the words picked for emphasis. A second test checks that
 * points come back as absolute coordinates and that fields of the wrong type leave a parsed step
 * as it was.
 */
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/route_answer_builder.h"
#include "transit/records/traffic_step.h"

namespace {

using namespace request_testing;
using namespace testing_support;

std::string t(const char* key) { return AuxiliaryFunc::languageText(key); }

class RouteStepTest : public RequestTest {
protected:
    std::shared_ptr<TrafficStep> step(const StepSpec& spec) {
        auto s = std::make_shared<TrafficStep>();
        s->parseTrafficStepWithXmap(DecodedAnswer(stepMap(spec)).map.get());
        return s;
    }
    // Only the kind and the distance are set. Every other field stays empty.
    static StepSpec spec(int type, int64_t distance) {
        StepSpec s;
        s.type = type;
        s.distance = distance;
        return s;
    }
};

TEST_F(RouteStepTest, OneTextPerConditionOfEachKind) {
    StepSpec bus = spec(2, 3000);
    bus.line = "3路";
    // The text reports numCrossStation plus one, so 4 shows as "5" stations.
    bus.numCrossStation = 4;
    bus.downStop = "公园前";
    StepSpec busNoStop = bus;
    busNoStop.downStop.reset();
    StepSpec subway = bus;
    subway.subwayEnter = "C口";
    StepSpec walkToBus = spec(1, 0);
    walkToBus.subwayEnter = "A口";
    StepSpec nextWithStop = spec(2, 10);
    nextWithStop.upStop = "体育西";
    StepSpec nextWithout = spec(2, 10);
    // 1500 is shown as "1.50" kilometres, and the space in the road name is removed. extraInfo 14
    // adds the guoJieTianQiao text. The left turn reads as toLeft, followed by goInto and the next
    // walk's road.
    StepSpec longWalk = spec(1, 1500);
    longWalk.footRoad = "天河 路";
    longWalk.extraInfo = 14;
    longWalk.footTurn = t("left");
    StepSpec walkNext = spec(1, 20);
    walkNext.footRoad = "体育西路";
    StepSpec roundWalk = spec(1, 0);
    roundWalk.footRoundabout = 1;
    roundWalk.footTurn = "东北";
    StepSpec car = spec(3, 0);
    // A backward turn reads as turnBack. The next step's roundabout adds goIntoRoundabout.
    car.carTurn = t("backward");
    StepSpec carNext = spec(3, 10);
    carNext.carRoundabout = 1;
    StepSpec carRoad = spec(3, 2500);
    carRoad.carRoad = "环市 东路";
    StepSpec unknown = spec(9, 5);

    const std::string comma = ",";
    struct Case {
        const char* name;
        StepSpec self;
        std::optional<StepSpec> next, prev;
        std::optional<std::string> orient;
        bool first;
        std::optional<std::string> text;
        std::vector<std::string> emphasised;
    } cases[] = {
        {"bus", bus, {}, {}, {}, false,
         t("by") + "3路," + t("across") + "5" + t("station") + "," + t("arriveAt") + "公园前", {"公园前"}},
        {"bus without a stop keeps its comma", busNoStop, {}, {}, {}, false,
         t("by") + "3路," + t("across") + "5" + t("station") + ",", {}},
        {"subway exit", subway, {}, {}, {}, false,
         t("by") + "3路," + t("across") + "5" + t("station") + "," + t("arriveAt") + "公园前,C口出站", {"公园前", "C口"}},
        {"walk to a stop", walkToBus, nextWithStop, bus, {}, false,
         t("onFootAbout") + "0" + t("meter") + t("arriveAt") + "体育西,A口进站", {"体育西", "A口"}},
        {"walk to a bus without a stop", walkToBus, nextWithout, {}, {}, false,
         t("onFootAbout") + "0" + t("meter"), {}},
        {"a lone walk reads as in a bus plan", spec(1, 70), {}, {}, {}, true,
         t("onFootAbout") + "70" + t("meter"), {}},
        {"long walk", longWalk, walkNext, {}, std::string("北"), true,
         t("fromStart") + "北" + t("actionorient") + comma + t("following") + "天河路" + t("walk") + "1.50" +
             t("kiloMeter") + comma + t("walkOver") + t("guoJieTianQiao") + t("toLeft") + t("goInto") + "体育西路",
         {"北", "天河路", t("toLeft"), "体育西路"}},
        {"last walk of nothing is empty", spec(1, 0), {}, spec(1, 5), {}, false, "", {}},
        {"roundabout walk turns right", roundWalk, {}, spec(1, 5), {}, false,
         t("followingRoundabout") + t("toRight"), {t("toRight")}},
        {"car of 0 m", car, carNext, {}, {}, false,
         t("drive") + "0" + t("meter") + comma + t("turnBack") + t("goIntoRoundabout"), {t("turnBack")}},
        {"car on a road", carRoad, {}, {}, std::string("南"), true,
         t("fromStart") + "南" + t("actionorient") + comma + t("following") + "环市东路" + t("drive") + "2.50" +
             t("kiloMeter"),
         {"南", "环市东路"}},
        {"unknown kind", unknown, {}, {}, {}, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        auto self = step(c.self);
        auto next = c.next ? step(*c.next) : nullptr;
        auto prev = c.prev ? step(*c.prev) : nullptr;
        // next and prev are null when a case leaves them unset.
        self->setStepDescriptionWithnextTrafficStep(next.get(), prev.get(), c.orient, c.first);
        EXPECT_EQ(self->stepDescription, c.text) << c.name;
        EXPECT_EQ(self->attributeStrArray, c.emphasised) << c.name;
    }
}

TEST_F(RouteStepTest, PolylinesAreDifferencesAndWrongKindsAreIgnored) {
    StepSpec s = spec(1, 10);
    s.points = {{113.25, 23.125}, {113.26, 23.12}};
    auto parsed = step(s);
    ASSERT_EQ(parsed->lonArray.size(), 2u);
    // The points come back as absolute coordinates, equal to the ones given.
    EXPECT_FLOAT_EQ(parsed->lonArray[1], 113.26f);
    EXPECT_FLOAT_EQ(parsed->latArray[1], 23.12f);
    // Fields given as text, or as an integer where other kinds are read, leave the kind, distance,
    // points and downStop as they were.
    parsed->parseTrafficStepWithXmap(DecodedAnswer(XValue::map({{0, XValue::text("2")},
                                                                {1, XValue::text("9")},
                                                                {2, XValue::text("x")},
                                                                {33, XValue::integer(4)}})).map.get());
    EXPECT_EQ(parsed->trafficStepType, 1);
    EXPECT_EQ(parsed->distance, 10);
    EXPECT_EQ(parsed->lonArray.size(), 2u);
    EXPECT_FALSE(parsed->downStop);
}

}  // namespace
