// The band of the four booking steps at the foot of the hotel screens, the current one lit.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/base/view.h"

class HotelPhaseView : public kit::View {
public:
    static constexpr float kHeight = 25;

    // Bottom edge at the screen height less 45.
    static std::shared_ptr<HotelPhaseView> initWithPhaseIndex(unsigned phaseIndex);
    static std::shared_ptr<HotelPhaseView> initWithPhaseIndexBottomY(unsigned phaseIndex, float bottomY);
    static std::shared_ptr<HotelPhaseView> initWithPhaseIndexTopY(unsigned phaseIndex, float topY);
    std::string className() const override { return "HotelPhaseView"; }

    // The label of a step; empty above 3.
    static std::string phaseText(unsigned phaseIndex);
    // The skin name of a step's highlight: steps 1 and 2 share one; above 3 takes step 0's.
    static std::string phaseImageName(unsigned phaseIndex);

private:
    void build(unsigned phaseIndex);
};
