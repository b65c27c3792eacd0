// The base of the per-mode plan views of the route plan screen; its steps do nothing.
#pragma once

#include "kit/ui/base/view.h"

class TrafficPlanView : public kit::View {
public:
    explicit TrafficPlanView(const kit::Rect& frame = {}) : kit::View(frame) {}
    std::string className() const override { return "TrafficPlanView"; }

    virtual void loadViews() {}
    virtual void reload() {}
    // Takes the view's side effects away (the mode is left).
    virtual void resetStatus() {}
};
