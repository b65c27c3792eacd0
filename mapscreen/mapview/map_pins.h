// An ordered list of pins, in the order a screen added them (also the overlay's order).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mapscreen/mapview/map_pin.h"

class MapPins {
public:
    static constexpr uint32_t kNotFound = 2147483647;

    std::vector<std::shared_ptr<MapPin>> pins;

    void addMapPin(const std::shared_ptr<MapPin>& pin);
    // The index of that very pin object, or kNotFound.
    uint32_t getPinIndex(const std::shared_ptr<MapPin>& pin) const;
    void removeMapPinAtIndex(uint32_t index);
    void removeLastMapPin();
    std::shared_ptr<MapPin> getLastMapPin() const;
    void clearPin() { pins.clear(); }
    // Exactly the pin at the index is top-most; none for an index outside the list.
    void setTopMost(int64_t index);
    size_t count() const { return pins.size(); }
};
