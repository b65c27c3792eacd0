// Gives a plan its raw answer record as Base64, the form that bookmarks and recent routes keep.
#pragma once

#include "transit/records/traffic_result.h"

namespace PlanRawRecord {

// Only a plan without a record yet gets the Base64 text of its byte range in the answer.
void fillBase64Data(TrafficPlan& plan, const TrafficResult& result);

}  // namespace PlanRawRecord
