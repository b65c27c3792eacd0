// The three codes of a travel mode (plan type, route request type, segment index) and the
// conversions between them, so that no screen passes a bare mode number around.
#pragma once

#include <cstdint>
#include <optional>

// Plan type of route answers and plans.
enum class PlanType : int32_t { walking = 1, bus = 2, car = 3 };
// Type of a route request.
enum class RouteRequestType : int32_t { bus = 1, car = 2, walking = 3 };
// Segment of the route search and plan screens' mode switches.
enum class SegmentIndex : int { bus = 0, car = 1, walking = 2 };

namespace TravelMode {

// Record codes; nothing for a code that names no mode.
std::optional<PlanType> planTypeFromCode(int32_t code);
std::optional<SegmentIndex> segmentIndexFromCode(int code);
inline int32_t code(PlanType t) { return static_cast<int32_t>(t); }
inline int32_t code(RouteRequestType t) { return static_cast<int32_t>(t); }
inline int code(SegmentIndex s) { return static_cast<int>(s); }

// The request type of a selected segment; -1 for any other index (such a request is never sent).
int32_t requestTypeCodeForSegment(int segmentIndex);
RouteRequestType requestType(SegmentIndex segment);
// Segment 0 bus, 1 car, 2 walking; any other index counts as bus.
PlanType planTypeForSegment(int segmentIndex);
// Plan 1 walking, 2 bus, 3 car; any other plan type counts as bus.
SegmentIndex segmentForPlanType(int32_t planTypeCode);

}  // namespace TravelMode
