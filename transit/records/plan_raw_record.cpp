/*
 * Fills a route plan's Base64 record from the range of the answer's server bytes that the plan
 * covers.
 */
#include "transit/records/plan_raw_record.h"

#include "context/data_extensions.h"

namespace PlanRawRecord {

void fillBase64Data(TrafficPlan& plan, const TrafficResult& result) {
    // A record that is already there, even an empty one, is kept.
    if (plan.base64Data) return;
    auto text = getBase64EncodeDataWithRange(result.serverData, plan.dataRange.location, plan.dataRange.length);
    plan.base64Data = std::string(text.begin(), text.end());
}

}  // namespace PlanRawRecord
