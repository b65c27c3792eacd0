// Route plans kept in the route bookmark and recent-route lists, one record per plan.
#pragma once

#include "personal/bookmark.h"
#include "transit/traffic_plan.h"

namespace RouteBookmarkRecords {

static constexpr size_t kMaxBookmarks = 20;
static constexpr size_t kMaxRecent = 100;

// The plan's record: its type, ends and raw answer record.
Bookmark::Record recordForPlan(const TrafficPlan& plan);
// Recent lists first drop an equal record; beyond the list's limit the oldest goes; the file
// is written.
void addRecord(Bookmark& list, const TrafficPlan& plan);
void deleteRecord(Bookmark& list, const TrafficPlan& plan);
bool hasBookmarkRecord(const Bookmark& list, const TrafficPlan& plan);

}  // namespace RouteBookmarkRecords
