#include "transit/routes/route_bookmark_records.h"

#include <algorithm>

namespace RouteBookmarkRecords {

namespace {

bool isRecentList(const Bookmark& list) { return list.type() == 1 || list.type() == 3; }

// One plan: the same kind and the same raw record bytes.
bool samePlan(const Bookmark::Record& a, const Bookmark::Record& b) {
    auto value = [](const Bookmark::Record& r, const char* key) {
        auto it = r.find(key);
        return it == r.end() ? std::string() : it->second;
    };
    return value(a, "trafficPlanType") == value(b, "trafficPlanType") && value(a, "base64Data") == value(b, "base64Data");
}

}  // namespace

Bookmark::Record recordForPlan(const TrafficPlan& plan) {
    Bookmark::Record record{{"trafficPlanType", std::to_string(plan.trafficPlanType)},
                            {"dataVersion", std::to_string(plan.dataVersion)}};
    if (plan.base64Data) record["base64Data"] = *plan.base64Data;
    if (plan.startName) record["startName"] = *plan.startName;
    if (plan.endName) record["endName"] = *plan.endName;
    return record;
}

void addRecord(Bookmark& list, const TrafficPlan& plan) {
    Bookmark::Record record = recordForPlan(plan);
    auto& records = list.records();
    if (isRecentList(list)) std::erase_if(records, [&](const Bookmark::Record& r) { return samePlan(r, record); });
    records.push_back(record);
    size_t limit = isRecentList(list) ? kMaxRecent : kMaxBookmarks;
    while (records.size() > limit) records.erase(records.begin());
    list.writeAllRecordsToFile();
}

void deleteRecord(Bookmark& list, const TrafficPlan& plan) {
    Bookmark::Record record = recordForPlan(plan);
    if (std::erase_if(list.records(), [&](const Bookmark::Record& r) { return samePlan(r, record); }) > 0)
        list.writeAllRecordsToFile();
}

bool hasBookmarkRecord(const Bookmark& list, const TrafficPlan& plan) {
    Bookmark::Record record = recordForPlan(plan);
    const auto& records = list.records();
    return std::any_of(records.begin(), records.end(), [&](const Bookmark::Record& r) { return samePlan(r, record); });
}

}  // namespace RouteBookmarkRecords
