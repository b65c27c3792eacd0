/*
 * Builds the nested XValue maps of route and bus-line answers from plain spec structs, keyed by
 * small integer codes. routeAnswer calls planMap for each plan, and planMap calls stepMap for each
 * step. busLineAnswer takes maps already built by busLineMap and stopMap. Coordinates go through
 * fixedDegrees and polylines through deltaCoded, so each point list is sent as a start value
 * followed by differences. Unset optional fields and empty lists add no key, so an unset value is
 * left out of the map rather than sent as zero or empty.
 */
#include "tests/support/route_answer_builder.h"

namespace testing_support {

// The first entry is the first value itself, since previous starts at 0; each later entry is the
// change from the one before, so {100, 105, 103} gives {100, 5, -2}. An empty input gives an empty
// list.
XValue deltaCoded(const std::vector<int64_t>& absolute) {
    std::vector<int64_t> deltas;
    int64_t previous = 0;
    for (int64_t value : absolute) {
        deltas.push_back(value - previous);
        previous = value;
    }
    return integers(deltas);
}

XValue stepMap(const StepSpec& step) {
    // Type and distance are always present; the point lists under keys 2 and 3 appear only when
    // the step has points.
    Pairs pairs{{0, XValue::integer(step.type)}, {1, XValue::integer(step.distance)}};
    if (!step.points.empty()) {
        // Longitudes and latitudes are coded as two separate lists, each delta-coded from its own
        // first value.
        std::vector<int64_t> lons, lats;
        for (const auto& [lon, lat] : step.points) {
            lons.push_back(fixedDegrees(lon));
            lats.push_back(fixedDegrees(lat));
        }
        pairs.push_back({2, deltaCoded(lons)});
        pairs.push_back({3, deltaCoded(lats)});
    }
    // Each optional field adds its key only when set, in ascending key order after the
    // coordinates.
    auto text = [&](uint8_t key, const std::optional<std::string>& value) {
        if (value) pairs.push_back({key, XValue::text(*value)});
    };
    auto number = [&](uint8_t key, const std::optional<int64_t>& value) {
        if (value) pairs.push_back({key, XValue::integer(*value)});
    };
    number(16, step.extraInfo);
    text(17, step.footRoad);
    text(18, step.footTurn);
    number(19, step.footRoundabout);
    text(32, step.upStop);
    text(33, step.downStop);
    number(35, step.numCrossStation);
    text(36, step.line);
    text(48, step.carRoad);
    text(49, step.carTurn);
    number(51, step.carRoundabout);
    text(56, step.subwayEnter);
    return XValue::map(std::move(pairs));
}

XValue planMap(const PlanSpec& plan) {
    // Keys 1 and 2 are always written, and the step list under key 3 is written even when the plan
    // has no steps.
    Pairs pairs{{1, XValue::text("plan")}, {2, XValue::integer(plan.totalLength)}};
    std::vector<XValue> steps;
    for (const auto& step : plan.steps) steps.push_back(stepMap(step));
    // The steps come before the heading, as the plan must read them last whatever the order.
    pairs.push_back({3, maps(std::move(steps))});
    if (plan.actionOrient) pairs.push_back({16, XValue::text(*plan.actionOrient)});
    // Each tag becomes its own small map of type and text.
    if (!plan.tags.empty()) {
        std::vector<XValue> tags;
        for (const auto& [type, text] : plan.tags)
            tags.push_back(XValue::map({{1, XValue::integer(type)}, {2, XValue::text(text)}}));
        pairs.push_back({48, maps(std::move(tags))});
    }
    // Extra pairs go last, exactly as given, without being checked against the keys already
    // written.
    for (const auto& pair : plan.extra) pairs.push_back(pair);
    return XValue::map(std::move(pairs));
}

namespace {

// Each station map carries the name, both fixed coordinates and an address made of the name and a
// fixed suffix.
XValue stations(const std::vector<std::pair<std::string, std::pair<double, double>>>& list) {
    std::vector<XValue> values;
    for (const auto& [name, point] : list)
        values.push_back(XValue::map({{1, XValue::text(name)},
                                      {2, XValue::integer(fixedDegrees(point.first))},
                                      {3, XValue::integer(fixedDegrees(point.second))},
                                      {4, XValue::text(name + "地址")}}));
    return maps(std::move(values));
}

}  // namespace

XValue routeAnswer(const RouteAnswer& answer) {
    Pairs pairs{{0, XValue::integer(answer.resultType)}};
    if (answer.startName) pairs.push_back({1, XValue::text(*answer.startName)});
    if (answer.endName) pairs.push_back({2, XValue::text(*answer.endName)});
    if (!answer.plans.empty()) {
        std::vector<XValue> plans;
        for (const auto& plan : answer.plans) plans.push_back(planMap(plan));
        pairs.push_back({16, maps(std::move(plans))});
    }
    // A taxi list that is set but empty still adds an empty map under key 17. At most the first
    // three strings are used, keyed 1 to 3: {"a","b","c","d"} gives 1:"a", 2:"b", 3:"c".
    if (answer.taxi) {
        Pairs taxi;
        for (size_t i = 0; i < answer.taxi->size() && i < 3; ++i)
            taxi.push_back({static_cast<uint8_t>(i + 1), XValue::text((*answer.taxi)[i])});
        pairs.push_back({17, XValue::map(std::move(taxi))});
    }
    // The station lists, the state and its description each appear only when given.
    if (!answer.startStations.empty()) pairs.push_back({32, stations(answer.startStations)});
    if (!answer.endStations.empty()) pairs.push_back({33, stations(answer.endStations)});
    if (answer.state) pairs.push_back({144, XValue::integer(*answer.state)});
    if (answer.stateDescription) pairs.push_back({145, XValue::text(*answer.stateDescription)});
    return XValue::map(std::move(pairs));
}

PlanSpec busPlan(int number, int points) {
    PlanSpec plan;
    // totalLength and the second bus line both follow number: number 7 gives length 12007 and line
    // "7路".
    plan.totalLength = 12000 + number;
    // Each of the first four steps takes points / 5 points and the last walk takes the rest, so
    // points 12 gives 2, 2, 2, 2 and 4; below 5, every point goes to the last walk.
    const int perStep = points / 5;
    // lon and lat are captured by reference, so each step's line continues from where the previous
    // one stopped, with every point 0.0001 east and 0.00005 north of the last.
    double lon = 113.25, lat = 23.12;
    auto polyline = [&](int count) {
        std::vector<std::pair<double, double>> line;
        for (int i = 0; i < count; ++i) {
            lon += 0.0001;
            lat += 0.00005;
            line.push_back({lon, lat});
        }
        return line;
    };
    auto step = [&](int type, int64_t distance, int count) {
        StepSpec s;
        s.type = type;
        s.distance = distance;
        s.points = polyline(count);
        return s;
    };
    StepSpec walk1 = step(1, 300, perStep);
    walk1.subwayEnter = "A口";
    StepSpec bus1 = step(2, 5000, perStep);
    bus1.upStop = "体育西路";
    bus1.downStop = "公园前";
    bus1.line = "地铁3号线";
    bus1.numCrossStation = 4;
    StepSpec walk2 = step(1, 120, perStep);
    StepSpec bus2 = step(2, 6000, perStep);
    bus2.upStop = "公园前";
    bus2.downStop = "西门口";
    bus2.line = std::to_string(number) + "路";
    bus2.numCrossStation = 6;
    bus2.subwayEnter = "B口";
    StepSpec walk3 = step(1, 400, points - 4 * perStep);
    plan.steps = {walk1, bus1, walk2, bus2, walk3};
    plan.tags = {{1, "最快"}};
    plan.extra = {{33, XValue::text("45分钟")}, {34, XValue::text("12公里")}, {35, XValue::text("820米")},
                  {36, XValue::text("10站")}};
    return plan;
}

XValue stopMap(const StopSpec& stop, int64_t index) {
    // Index, both coordinates and the name are always present; line names are added only when the
    // stop has some.
    Pairs pairs{{1, XValue::integer(index)},
                {2, XValue::integer(fixedDegrees(stop.longitude))},
                {3, XValue::integer(fixedDegrees(stop.latitude))},
                {16, XValue::text(stop.name)}};
    if (!stop.lines.empty()) pairs.push_back({32, texts(stop.lines)});
    return XValue::map(std::move(pairs));
}

XValue busLineMap(const std::string& name, int64_t length, const std::vector<StopSpec>& stops) {
    std::vector<int64_t> lons, lats;
    std::vector<XValue> stopMaps;
    // A stop's index is its position in the list, and its coordinates also go into the line's
    // delta-coded polyline.
    for (size_t i = 0; i < stops.size(); ++i) {
        lons.push_back(fixedDegrees(stops[i].longitude));
        lats.push_back(fixedDegrees(stops[i].latitude));
        stopMaps.push_back(stopMap(stops[i], static_cast<int64_t>(i)));
    }
    // Length, name and a fixed time-range text are always present; without stops, the coordinate
    // and stop keys are left out.
    Pairs pairs{{1, XValue::integer(length)}, {16, XValue::text(name)}, {17, XValue::text("06:00-23:00")}};
    if (!stops.empty()) {
        pairs.push_back({2, deltaCoded(lons)});
        pairs.push_back({3, deltaCoded(lats)});
        pairs.push_back({32, maps(std::move(stopMaps))});
    }
    return XValue::map(std::move(pairs));
}

XValue busLineAnswer(int64_t type, int64_t total, std::vector<XValue> lines, std::vector<XValue> stops) {
    // Type and total are always written; the line and stop lists are added only when non-empty.
    Pairs pairs{{0, XValue::integer(type)}, {1, XValue::integer(total)}};
    if (!lines.empty()) pairs.push_back({16, maps(std::move(lines))});
    if (!stops.empty()) pairs.push_back({32, maps(std::move(stops))});
    return XValue::map(std::move(pairs));
}

}  // namespace testing_support
