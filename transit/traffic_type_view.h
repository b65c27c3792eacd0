// The route-type picker: a mask with the route buttons, shown and hidden with an animation.
#pragma once

#include <memory>

#include "kit/ui/view.h"

class TrafficTypeView : public kit::View {
public:
    // The default picker over the whole screen.
    static std::shared_ptr<TrafficTypeView> initDefaultTrafficTypeView();
    std::string className() const override { return "TrafficTypeView"; }

    // Animation type 1.
    int animationType = 1;
};
