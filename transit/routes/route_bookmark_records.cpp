/*
 * Turns a route plan into a record of four string fields. Plans are added, deleted or found by
 * comparing whole records. Adding moves a repeated plan to the end of a recent list, trims the
 * oldest records down to the list's limit, and writes the file.
 */
#include "transit/routes/route_bookmark_records.h"

#include <algorithm>

namespace RouteBookmarkRecords {

namespace {

// List types 1 and 3 count as recent lists.
bool isRecentList(const Bookmark& list) { return list.type() == 1 || list.type() == 3; }

}  // namespace

Bookmark::Record recordForPlan(const TrafficPlan& plan) {
    // A missing name or missing data becomes an empty string, so such plans still compare field by
    // field.
    return {{"planType", std::to_string(plan.trafficPlanType)},
            {"startName", plan.startName.value_or("")},
            {"endName", plan.endName.value_or("")},
            {"data", plan.base64Data.value_or("")}};
}

void addRecord(Bookmark& list, const TrafficPlan& plan) {
    Bookmark::Record record = recordForPlan(plan);
    auto& records = list.records();
    // Only recent lists drop duplicates; a bookmark list may hold a plan twice.
    if (isRecentList(list)) std::erase(records, record);
    records.push_back(record);
    // A recent list at 100 records that gains one is cut back to 100 by dropping the first record.
    size_t limit = isRecentList(list) ? kMaxRecent : kMaxBookmarks;
    while (records.size() > limit) records.erase(records.begin());
    list.writeAllRecordsToFile();
}

void deleteRecord(Bookmark& list, const TrafficPlan& plan) {
    // The file is written only when at least one record was removed.
    if (std::erase(list.records(), recordForPlan(plan)) > 0) list.writeAllRecordsToFile();
}

bool hasBookmarkRecord(const Bookmark& list, const TrafficPlan& plan) {
    const auto& records = list.records();
    return std::find(records.begin(), records.end(), recordForPlan(plan)) != records.end();
}

}  // namespace RouteBookmarkRecords
