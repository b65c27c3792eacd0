// The one-line row above a result list naming the place the search was made around.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/base/view.h"
#include "protocol/records/place_object.h"

class SpecifyPlaceCellView : public kit::View {
public:
    static constexpr float kHeight = 30;
    static std::shared_ptr<SpecifyPlaceCellView> initWithSpecifyPlace(const PlaceObject& place);
    std::string className() const override { return "SpecifyPlaceCellView"; }
    // The place icon, then the name in bold blue, cut 8 points before the right edge.
    void addPositionLabel(const std::string& name);
};
