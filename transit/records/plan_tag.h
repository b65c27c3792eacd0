// One tag of a route plan, as the route answer gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Xmap;

class PlanTag {
public:
    // Key 1 the tag type, key 2 its text; values of another kind are ignored.
    void parsePlanTagWithXmap(const Xmap* map);

    int32_t tagType = 0;
    std::optional<std::string> tagDescription;
};
