// The route tests' map screen world (loopback protocol server, 320×568) and stored records.
#pragma once

#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/support/bookmark_records.h"
#include "tests/transit/routes/route_world.h"

namespace bookmark_testing {

using namespace testing_support;

}  // namespace bookmark_testing
