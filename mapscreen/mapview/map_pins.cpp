/*
 * Keeps an insertion-ordered vector of pins. Null pins are never added, index and removal calls
 * ignore out-of-range input, and lookup compares pointer identity.
 */
#include "mapscreen/mapview/map_pins.h"

void MapPins::addMapPin(const std::shared_ptr<MapPin>& pin) {
    if (pin) pins.push_back(pin);
}

uint32_t MapPins::getPinIndex(const std::shared_ptr<MapPin>& pin) const {
    for (size_t i = 0; i < pins.size(); ++i)
        if (pins[i] == pin) return static_cast<uint32_t>(i);
    return kNotFound;
}

void MapPins::removeMapPinAtIndex(uint32_t index) {
    if (index < pins.size()) pins.erase(pins.begin() + index);
}

void MapPins::removeLastMapPin() {
    if (!pins.empty()) pins.pop_back();
}

std::shared_ptr<MapPin> MapPins::getLastMapPin() const {
    return pins.empty() ? nullptr : pins.back();
}

// Every non-null pin is updated. An index outside the list turns them all off.
void MapPins::setTopMost(int64_t index) {
    for (size_t i = 0; i < pins.size(); ++i)
        if (pins[i]) pins[i]->setTopMost(static_cast<int64_t>(i) == index);
}
