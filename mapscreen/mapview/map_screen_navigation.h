// The application's one screen stack, as the map screen's parts reach it: the navigation
// controller of the root map screen, and the openers the app registered for the screens the
// shared map view opens.
#pragma once

#include <memory>

namespace kit {
class NavigationController;
class ViewController;
}  // namespace kit

// Marks the screens that show results on the map, which the location bubble clears for.
class ResultMapScreen {
public:
    virtual ~ResultMapScreen() = default;
};

// Marks the distance-measuring screen, which the tool suite does not push a second time.
class DistanceMeasuringScreen {
public:
    virtual ~DistanceMeasuringScreen() = default;
};

struct ScreenOpeners;

struct MapScreenNavigation {
    // Null before the root screen is on a stack.
    static kit::NavigationController* navigation();
    static void push(const std::shared_ptr<kit::ViewController>& controller, bool animated);
    static bool topIsResultMap();
    // Null before the context has them.
    static const ScreenOpeners* openers();
};
