// The bus, car and walking switch that the route search and plan screens show as their title.
#pragma once

#include <memory>

class CustomSegmentedControl;

namespace TravelModeSegments {

// Three segments at (0, 1, 165 × 45) with the skin's bus, car and walking images, packed by
// image size; segment 0 selected.
std::shared_ptr<CustomSegmentedControl> makeSegmentedControl();

}  // namespace TravelModeSegments
