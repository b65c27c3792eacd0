// Test-only places for the detail screens: a complete place whose every section already holds
// its data, so that the detail view shows them all without a request.
#pragma once

#include <memory>

class Poi;

namespace testing_support {

struct RichPlaceSpec {
    int reviews = 3;
    int films = 4;
    int busLines = 3;
    int recommendations = 3;
    // Shows, an exhibition, a coupon and a group purchase in the activity blocks.
    bool activities = true;
};

// A cinema-restaurant with a description, ratings and price, address and telephone, dishes,
// reviews, films, bus lines and similar places, marked complete and loaded.
std::shared_ptr<Poi> richPlace(const RichPlaceSpec& spec = {});

}  // namespace testing_support
