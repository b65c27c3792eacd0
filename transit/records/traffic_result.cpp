/*
 * Parses a route answer into a TrafficResult. parseTrafficResultWithXmap stores the type and raw
 * bytes, then sends each key to a scalar field, the plan array, the taxi extra map or one of the
 * two candidate-station arrays, each filled by its own parse method. Plans are built with the
 * result's plan type and, once all keys are read, receive its start and end names. setBias and
 * isNull act on the parsed lists afterwards.
 */
#include "transit/records/traffic_result.h"

namespace {

// Scales a fixed-point coordinate down by 100000, e.g. 11639745 becomes 116.39745, then narrows it
// to float.
float degrees(int64_t value) { return static_cast<float>(static_cast<double>(value) / 100000.0); }

}  // namespace

void AlternativeStation::parseAlternativeStationWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        auto string = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 1: if (string) stationName = string->string; break;
            // x takes key 2 and y takes key 3; a value that is not a number leaves that axis as it
            // was.
            case 2: if (number) location.x = degrees(number->value); break;
            case 3: if (number) location.y = degrees(number->value); break;
            case 4: if (string) address = string->string; break;
            default: break;
        }
    }
}

void TrafficResultExtraInfo::parseTrafficResultExtraInfoWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto string = xobject_cast<Xstring>(pair.xObject);
        // Only string values count; a value of any other kind is skipped whatever its key.
        if (!string) continue;
        if (pair.key == 1) taxiDuration = string->string;
        else if (pair.key == 2) taxiDistance = string->string;
        else if (pair.key == 3) taxiCost = string->string;
    }
}

void TrafficResult::parseTrafficResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data, int32_t type,
                                               kit::Point, kit::Point) {
    // An empty byte buffer stops the parse before any field changes, so the type and names stay as
    // they were.
    if (!map || !map->xkeyValuePairArray || data.empty()) return;
    // Set before the loop so that plans built from key 16 take this type whatever order the keys
    // arrive in.
    trafficPlanType = type;
    serverData = data;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        auto number = xobject_cast<Xint>(pair.xObject);
        auto string = xobject_cast<Xstring>(pair.xObject);
        auto array = xobject_cast<Xarray>(pair.xObject);
        switch (pair.key) {
            case 0: if (number) resultType = static_cast<int32_t>(number->value); break;
            case 1: if (string) startName = string->string; break;
            case 2: if (string) endName = string->string; break;
            case 16: if (array) parseTrafficPlanArray(array.get()); break;
            case 17:
                if (auto extra = xobject_cast<Xmap>(pair.xObject)) {
                    // A fresh object is made each time, so a second key 17 replaces the first
                    // rather than merging with it.
                    trafficResultExtraInfo = std::make_shared<TrafficResultExtraInfo>();
                    trafficResultExtraInfo->parseTrafficResultExtraInfoWithXmap(extra.get());
                }
                break;
            case 32: if (array) parseAlternativeStationArray(startAlternativeStationArray, array.get()); break;
            case 33: if (array) parseAlternativeStationArray(endAlternativeStationArray, array.get()); break;
            case 144: if (number) resultState = static_cast<int32_t>(number->value); break;
            case 145: if (string) resultStateDes = string->string; break;
            default: break;
        }
    }
    // Done after the loop because keys 1 and 2 may come after key 16; every plan gets a copy of
    // both names.
    for (const auto& plan : trafficPlanArray) {
        plan->startName = startName;
        plan->endName = endName;
    }
}

void TrafficResult::parseTrafficPlanArray(const Xarray* array) {
    // Cleared before the null check, so a missing array leaves no plans at all.
    trafficPlanArray.clear();
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto plan = std::make_shared<TrafficPlan>(trafficPlanType);
        plan->parseTrafficPlanWithXmap(map.get());
        trafficPlanArray.push_back(std::move(plan));
    }
}

void TrafficResult::parseAlternativeStationArray(std::vector<std::shared_ptr<AlternativeStation>>& list,
                                                 const Xarray* array) {
    // As with plans, the list is cleared first, so a missing array empties it.
    list.clear();
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto station = std::make_shared<AlternativeStation>();
        station->parseAlternativeStationWithXmap(map.get());
        list.push_back(std::move(station));
    }
}

void TrafficResult::setBias(int32_t bias) {
    // With no plans the call does nothing.
    if (trafficPlanType == 3 && !trafficPlanArray.empty()) trafficPlanArray.front()->bias = bias;
}

bool TrafficResult::isNull() const {
    return trafficPlanArray.empty() && startAlternativeStationArray.empty() && endAlternativeStationArray.empty();
}
