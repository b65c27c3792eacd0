// The subway facts of a station place: first and last trains of each line and direction, and the
// exits with their landmarks and nearby bus stations. Filled only by the parse operations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/xobject.h"

// One direction of travel of a line: key 1 the direction (terminus), 2 the first train, 3 the last.
class SubwayDirection {
public:
    void parseSubwayDirectionWithXmap(const Xmap* map);

    std::optional<std::string> direction;
    std::optional<std::string> startTime;
    std::optional<std::string> endTime;
};

// One line at the station: key 1 the line name, key 2 its directions.
class SubwayTime {
public:
    // Nothing happens for a missing map or one without pairs; a later pair of a key wins.
    void parseSubwayTimeWithXmap(const Xmap* map);
    // Nothing happens for a missing or empty array; otherwise the list is replaced.
    void parseSubwayDirectionArrayWithXarray(const Xarray* array);

    std::optional<std::string> subway;
    std::vector<std::shared_ptr<SubwayDirection>> directions;
};

// A bus station near an exit: key 1 its name.
class NearbyStation {
public:
    void parseNearbyStationWithXmap(const Xmap* map);

    std::optional<std::string> station;
};

// One exit: key 1 its name, key 2 the landmarks near it, key 3 the bus stations near it.
class SubwayExitInfo {
public:
    void parseSubWayExitInfoWithXmap(const Xmap* map);
    void parseNearbyStationsWithXarray(const Xarray* array);

    std::optional<std::string> exit;
    std::optional<std::string> mark;
    std::vector<std::shared_ptr<NearbyStation>> stations;
};
