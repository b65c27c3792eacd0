// Helpers over the places of a place search answer that the input and list screens share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "search/records/poi.h"
#include "search/records/poi_list_result.h"

namespace ResultPlaces {

// The answer's list as places (entries of other kinds are left out).
std::vector<std::shared_ptr<Poi>> placesOf(const PoiListResult& result);
// A place without a stored record gets the Base64 text of its bytes in the raw answer it came
// from, so the detail screen and the bookmarks can keep it.
void attachStoredRecord(Poi& poi, const std::vector<std::vector<uint8_t>>& rawPoiDataArray);

}  // namespace ResultPlaces
