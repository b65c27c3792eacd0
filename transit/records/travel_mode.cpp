/*
 * Converts between the numeric codes of plan types, segment indices and route request types. Codes
 * out of range are rejected, and bus is the fallback wherever a value is required.
 */
#include "transit/records/travel_mode.h"

namespace TravelMode {

std::optional<PlanType> planTypeFromCode(int32_t code) {
    // Only 1 to 3 map onto PlanType; 0 or 4 give no value.
    if (code < 1 || code > 3) return std::nullopt;
    return static_cast<PlanType>(code);
}

std::optional<SegmentIndex> segmentIndexFromCode(int code) {
    // Only codes 0 to 2 are accepted.
    if (code < 0 || code > 2) return std::nullopt;
    return static_cast<SegmentIndex>(code);
}

RouteRequestType requestType(SegmentIndex segment) {
    switch (segment) {
        case SegmentIndex::car: return RouteRequestType::car;
        case SegmentIndex::walking: return RouteRequestType::walking;
        case SegmentIndex::bus: break;
    }
    return RouteRequestType::bus;
}

int32_t requestTypeCodeForSegment(int segmentIndex) {
    auto segment = segmentIndexFromCode(segmentIndex);
    // -1 marks a segment index out of range.
    return segment ? code(requestType(*segment)) : -1;
}

PlanType planTypeForSegment(int segmentIndex) {
    // An index out of range falls back to bus, e.g. 7 gives PlanType::bus.
    switch (segmentIndexFromCode(segmentIndex).value_or(SegmentIndex::bus)) {
        case SegmentIndex::car: return PlanType::car;
        case SegmentIndex::walking: return PlanType::walking;
        case SegmentIndex::bus: break;
    }
    return PlanType::bus;
}

SegmentIndex segmentForPlanType(int32_t planTypeCode) {
    // Unknown plan codes fall back to bus in the same way.
    switch (planTypeFromCode(planTypeCode).value_or(PlanType::bus)) {
        case PlanType::walking: return SegmentIndex::walking;
        case PlanType::car: return SegmentIndex::car;
        case PlanType::bus: break;
    }
    return SegmentIndex::bus;
}

}  // namespace TravelMode
