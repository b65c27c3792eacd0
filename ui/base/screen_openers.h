// Ways to open a screen of a layer above the caller. The app fills them when it builds the
// context, so the shared map view or one subsystem's screen opens another subsystem's screen
// without including it. An opener left empty opens nothing.
#pragma once

#include <functional>
#include <memory>

#include "kit/base/date.h"

namespace kit {
class Image;
class NavigationController;
class ViewController;
}  // namespace kit
class PlaceObject;
class Poi;

struct ScreenOpeners {
    // Opened from the shared map view and its pin views.
    using Screen = std::shared_ptr<kit::ViewController>;
    // The root map screen's stack, which the map view pushes onto; null before there is one.
    std::function<kit::NavigationController*()> mapScreenNavigation;
    std::function<Screen()> searchInput;
    std::function<Screen(std::shared_ptr<PlaceObject> place, bool fromMainPage)> localSearch;
    std::function<Screen()> trafficSearch;
    // Offers the ways of travel to or from the place.
    std::function<void(std::shared_ptr<PlaceObject> place)> showTrafficTypes;
    std::function<Screen(std::shared_ptr<Poi> poi, bool shouldReplace)> poiDetail;
    std::function<Screen(std::shared_ptr<Poi> poi, bool shouldReplace, kit::Date checkIn, kit::Date checkOut)>
        hotelDetail;
    std::function<Screen(int cityId)> subwayMap;
    std::function<Screen(bool needPopToRootView)> subwayCityList;
    std::function<Screen(std::shared_ptr<kit::Image> mapPicture)> snatchScreen;
    std::function<Screen()> distanceMeasuring;
    std::function<Screen()> magneticNeedle;

    // Opened from one subsystem's screens by another's.
};
