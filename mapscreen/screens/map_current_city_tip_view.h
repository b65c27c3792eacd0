// A plain view that takes the one shared map view in when its screen is about to show.
#pragma once

#include "kit/ui/base/view.h"

class MapCurrentCityTipView : public kit::View {
public:
    explicit MapCurrentCityTipView(const kit::Rect& frame);
    std::string className() const override { return "MapCurrentCityTipView"; }

    virtual void viewWillAppear();
    virtual void viewWillDisappear() {}
    virtual void viewDidAppear() {}
};
