// Screen helpers that tie a screen to the map and the search history.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/base/geometry.h"

class PlaceObject;

namespace AuxiliaryFunc {

// Where a nearby search starts: the user's position (search type 1) when it is known, on
// screen and the map shows at most 1000 m per scale bar; otherwise the map centre (type 2).
std::shared_ptr<PlaceObject> getCurrentSearchPlaceObject();

// Adds the word to the place history (type 1); the texts "myPosition" and "thePoint" are never
// stored. x = longitude, y = latitude.
void addHistoryWordWithString(const std::string& word, const std::optional<std::string>& address,
                              kit::Point location);
void addHistoryWordWithString(const std::string& word);

}  // namespace AuxiliaryFunc
