// The route-type picker: a mask with the route buttons, shown and hidden with an animation.
#pragma once

#include <memory>

#include "kit/ui/view.h"
#include "search/place_object.h"

class TrafficTypeView : public kit::View {
public:
    // The default picker over the whole screen.
    static std::shared_ptr<TrafficTypeView> initDefaultTrafficTypeView();
    std::string className() const override { return "TrafficTypeView"; }

    // Keeps the place as the route's destination and shows the route-type sheet.
    void showWithPlaceObject(const std::shared_ptr<PlaceObject>& place) {
        destination = place;
        hidden = false;
    }

    // Animation type 1.
    int animationType = 1;
    std::shared_ptr<PlaceObject> destination;
};
