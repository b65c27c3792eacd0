// Bus, car and walking routes over the sample region. Car and walking routes follow the drawn
// streets: along the street nearest the start, the cross street nearest the end, then the
// street nearest the end, so their lines lie on the map's roads.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/route_answer_builder.h"
#include "tests/support/sample_city.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

using namespace testing_support;

constexpr double kMetresPerDegree = 111320.0;
constexpr int kBlock = 3 * 256;

// Streets run every 128 units, 64 units in from the block's edges (the expressway between them
// is one way and left out).
int nearestStreet(double at) {
    const int street = static_cast<int>(std::lround((at - 64.0) / 128.0)) * 128 + 64;
    return std::clamp(street, 64, kBlock - 64);
}

double metres(std::pair<double, double> a, std::pair<double, double> b) {
    const double dx = (b.first - a.first) * std::cos(a.second * M_PI / 180.0), dy = b.second - a.second;
    return std::hypot(dx, dy) * kMetresPerDegree;
}

struct Leg {
    std::string road;
    std::vector<SampleCityPoint> points;
};

SampleCityPoint inBlock(double longitude, double latitude) {
    SampleCityPoint p = sampleCityPointAt(longitude, latitude);
    return {std::clamp(p.x, 0.0, double(kBlock)), std::clamp(p.y, 0.0, double(kBlock))};
}

// The legs between two points of the block, one per street, the short ways on and off the
// streets folded into the first and last.
std::vector<Leg> legsAlongStreets(SampleCityPoint from, SampleCityPoint to) {
    const int across1 = nearestStreet(from.y), along = nearestStreet(to.x), across2 = nearestStreet(to.y);
    std::vector<Leg> legs = {
        {sampleCityStreet(false, across1), {from, {from.x, double(across1)}, {double(along), double(across1)}}},
        {sampleCityStreet(true, along), {{double(along), double(across1)}, {double(along), double(across2)}}},
        {sampleCityStreet(false, across2), {{double(along), double(across2)}, {to.x, double(across2)}, to}}};
    // A leg that goes nowhere (the ends share a street) hands its points on.
    std::vector<Leg> kept;
    for (Leg& leg : legs) {
        const SampleCityPoint& a = leg.points.front();
        const SampleCityPoint& b = leg.points.back();
        if (std::hypot(b.x - a.x, b.y - a.y) < 1.0 && !kept.empty()) continue;
        kept.push_back(std::move(leg));
    }
    if (kept.size() > 1 && std::hypot(kept[0].points.back().x - kept[0].points.front().x,
                                      kept[0].points.back().y - kept[0].points.front().y) < 1.0)
        kept.erase(kept.begin());
    return kept;
}

// The heading of a leg's end and the next leg's start: left or right as one turns there (x east,
// y south, so a positive cross product turns right).
std::string turnBetween(const Leg& a, const Leg& b) {
    auto heading = [](const SampleCityPoint& p, const SampleCityPoint& q) { return std::pair{q.x - p.x, q.y - p.y}; };
    const auto [ax, ay] = heading(a.points[a.points.size() - 2], a.points.back());
    const auto [bx, by] = heading(b.points.front(), b.points[1]);
    return ax * by - ay * bx < 0 ? "左" : "右";
}

std::string compass(const Leg& first) {
    const SampleCityPoint& a = first.points.front();
    const SampleCityPoint& b = first.points.back();
    if (std::abs(b.x - a.x) >= std::abs(b.y - a.y)) return b.x >= a.x ? "东" : "西";
    return b.y >= a.y ? "南" : "北";
}

std::string distanceText(double m) {
    return m < 1000 ? std::to_string(std::lround(m)) + "米"
                    : std::to_string(std::lround(m / 100) / 10) + "." + std::to_string(std::lround(m / 100) % 10) +
                          "公里";
}

// One plan along the streets: car (plan type 3) or walking (1).
PlanSpec streetPlan(bool car, SampleCityPoint from, SampleCityPoint to) {
    const std::vector<Leg> legs = legsAlongStreets(from, to);
    PlanSpec plan;
    double total = 0;
    for (size_t i = 0; i < legs.size(); ++i) {
        StepSpec step;
        step.type = car ? 3 : 1;
        double length = 0;
        for (size_t k = 0; k < legs[i].points.size(); ++k) {
            step.points.push_back(sampleCityLonLat(legs[i].points[k]));
            if (k > 0) length += metres(step.points[k - 1], step.points[k]);
        }
        step.distance = std::lround(length);
        total += length;
        std::optional<std::string> turn;
        if (i + 1 < legs.size()) turn = turnBetween(legs[i], legs[i + 1]);
        (car ? step.carRoad : step.footRoad) = legs[i].road;
        (car ? step.carTurn : step.footTurn) = turn;
        plan.steps.push_back(std::move(step));
    }
    plan.totalLength = std::lround(total);
    plan.actionOrient = compass(legs.front());
    const long minutes = std::max(1L, std::lround(total / (car ? 400.0 : 70.0)));
    if (car) {
        plan.extra = {{17, XValue::text(std::to_string(minutes) + "分钟")},
                      {18, XValue::text(distanceText(total))},
                      {19, XValue::text(std::to_string(legs.size()))},
                      {20, XValue::text(std::to_string(10 + std::lround(total / 500)) + "元")}};
    } else {
        plan.extra = {{23, XValue::text(std::to_string(minutes) + "分钟")}, {24, XValue::text(distanceText(total))}};
    }
    return plan;
}

double number(const Received& r, const char* name, double fallback) {
    const auto text = r.parameter(name);
    if (!text) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    return end == text->c_str() ? fallback : value;
}

XValue routes(const Received& r) {
    RouteAnswer answer;
    answer.startName = r.parameter("sn").value_or("起点");
    answer.endName = r.parameter("en").value_or("终点");
    const std::string type = r.parameter("type").value_or("1");
    if (type == "2" || type == "3") {
        // Without a point an end lies a little off the centre, so the route still turns.
        const SampleCityPoint from = inBlock(number(r, "sx", kSampleCityLongitude - 0.002),
                                             number(r, "sy", kSampleCityLatitude + 0.0015));
        const SampleCityPoint to = inBlock(number(r, "ex", kSampleCityLongitude + 0.002),
                                           number(r, "ey", kSampleCityLatitude - 0.0015));
        answer.plans.push_back(streetPlan(type == "2", from, to));
        return routeAnswer(answer);
    }
    for (int n = 1; n <= 3; ++n) answer.plans.push_back(busPlan(n, 40));
    answer.taxi = std::vector<std::string>{"15分钟", "5公里", "20元"};
    return routeAnswer(answer);
}

}  // namespace

void installRouteRoads(SampleServers& servers) {
    servers.on(kSearchPath, "t", "", [](const Received& r) { return Answer::map(routes(r)); });
    servers.road("bus routes", "three bus plans between any two points, with the taxi estimate");
    servers.road("car and walking routes", "one plan along the sample map's streets between the two points, "
                                           "road names and turns on each step");
}

}  // namespace sample
