// Stored bookmark records whose bodies are real record bytes, as the detail screens leave them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/data_extensions.h"
#include "search/records/poi.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/route_answer_builder.h"
#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"

namespace testing_support {

inline std::string base64(const XValue& map) {
    std::vector<uint8_t> body = map.encodeBody();
    auto text = getBase64EncodeDataWithRange(body, 0, body.size());
    return std::string(text.begin(), text.end());
}

// A stored place as the detail screen leaves it: name, point, id and the body of its record.
inline std::shared_ptr<Poi> storedPlace(const std::string& name, const std::string& id, double lon = 116.3975,
                                        double lat = 39.90325, std::optional<std::string> address = "东长安街") {
    PlaceSpec spec;
    spec.uuid = id;
    spec.name = name;
    spec.longitude = lon;
    spec.latitude = lat;
    spec.address = address;
    auto poi = std::make_shared<Poi>();
    poi->name = name;
    poi->uuid = id;
    poi->location = {static_cast<float>(lon), static_cast<float>(lat)};
    poi->setBase64Data(base64(placeMap(spec)));
    return poi;
}

inline std::shared_ptr<BusLine> storedLine(const std::string& name, const std::string& start, const std::string& end) {
    auto line = std::make_shared<BusLine>();
    line->lineName = name;
    line->startName = start;
    line->endName = end;
    line->base64Data = base64(busLineMap(
        name, 9000, {{start, 116.30, 39.90, {name}}, {end, 116.40, 39.95, {name}}}));
    return line;
}

inline std::shared_ptr<TrafficPlan> storedPlan(int type, const std::string& start, const std::string& end,
                                               const std::string& lineInfo) {
    auto plan = std::make_shared<TrafficPlan>(type);
    plan->startName = start;
    plan->endName = end;
    plan->startLocation = {116.30f, 39.90f};
    plan->endLocation = {116.40f, 39.95f};
    plan->busLineInfo = lineInfo;
    StepSpec step;
    step.type = type == 2 ? 2 : 1;
    step.distance = 800;
    step.points = {{116.30, 39.90}, {116.40, 39.95}};
    if (type == 2) {
        step.upStop = start;
        step.downStop = end;
        step.line = lineInfo;
    }
    PlanSpec spec;
    spec.totalLength = 800;
    spec.steps = {step};
    plan->base64Data = base64(planMap(spec));
    return plan;
}

}  // namespace testing_support
