// Test-only builders of route and bus-line answers: steps, plans, stations, lines and stops.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/place_answer_builder.h"

namespace testing_support {

// Absolute coordinates in 1/100000 degree as the first value followed by differences.
XValue deltaCoded(const std::vector<int64_t>& absolute);

struct StepSpec {
    int type = 1;
    int64_t distance = 0;
    std::vector<std::pair<double, double>> points;  // longitude, latitude
    std::optional<int64_t> extraInfo;
    std::optional<std::string> footRoad, footTurn;
    std::optional<int64_t> footRoundabout;
    std::optional<std::string> upStop, downStop, line;
    std::optional<int64_t> numCrossStation;
    std::optional<std::string> carRoad, carTurn;
    std::optional<int64_t> carRoundabout;
    std::optional<std::string> subwayEnter;
};
XValue stepMap(const StepSpec& step);

struct PlanSpec {
    int64_t totalLength = 0;
    std::optional<std::string> actionOrient;
    std::vector<StepSpec> steps;
    std::vector<std::pair<int64_t, std::string>> tags;
    Pairs extra;
};
XValue planMap(const PlanSpec& plan);

struct RouteAnswer {
    int64_t resultType = 1;
    std::optional<std::string> startName, endName;
    std::vector<PlanSpec> plans;
    std::optional<std::vector<std::string>> taxi;  // duration, distance, cost
    std::vector<std::pair<std::string, std::pair<double, double>>> startStations, endStations;
    std::optional<int64_t> state;
    std::optional<std::string> stateDescription;
};
XValue routeAnswer(const RouteAnswer& answer);
// A bus plan: walk, bus, walk, bus, walk, with `points` polyline points spread over the steps.
PlanSpec busPlan(int number, int points);

struct StopSpec {
    std::string name;
    double longitude = 0, latitude = 0;
    std::vector<std::string> lines;
};
XValue stopMap(const StopSpec& stop, int64_t index = 0);
XValue busLineMap(const std::string& name, int64_t length, const std::vector<StopSpec>& stops);
// key 0 type, 1 total, 16 lines, 32 stops.
XValue busLineAnswer(int64_t type, int64_t total, std::vector<XValue> lines, std::vector<XValue> stops = {});

}  // namespace testing_support
