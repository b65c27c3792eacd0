// The subway facts of a station place: first and last trains per line, and the exits.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/xobject.h"

class SubwayTime {
public:
    // Key 1 the line name, key 2 the direction maps (first and last train of each direction).
    void parseSubwayTimeWithXmap(const Xmap* map);

    std::optional<std::string> lineName;
    // Kept as received; the subway section of the detail screen reads them.
    std::vector<std::shared_ptr<Xmap>> directionArray;
};

class SubwayExitInfo {
public:
    // Key 1 the exit name, key 2 the landmark text, key 3 the nearby station maps.
    void parseSubWayExitInfoWithXmap(const Xmap* map);

    std::optional<std::string> exitName;
    std::optional<std::string> landmark;
    std::vector<std::shared_ptr<Xmap>> stationArray;
};
