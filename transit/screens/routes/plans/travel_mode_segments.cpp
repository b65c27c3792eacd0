/*
 * Builds the three-segment bus, car and walking switch that screens use as their title. Each
 * segment gets a selected and a normal image from the context, and the control is then fitted to
 * those images.
 */
#include "transit/screens/routes/plans/travel_mode_segments.h"

#include "ui/buttons/custom_segmented_control.h"
#include "context/context.h"

namespace TravelModeSegments {

std::shared_ptr<CustomSegmentedControl> makeSegmentedControl() {
    // Selected and normal image by segment.
    static const char* const kImages[3][2] = {{"busButtonSelectedImage", "busButtonImage"},
                                              {"carButtonMiddleSelectedImage", "carButtonMiddleImage"},
                                              {"footButtonSelectedImage", "footButtonImage"}};
    auto control = CustomSegmentedControl::initWithFrame({0, 1, 165, 45}, 3);
    // Segment tag 0, 1 and 2 takes row 0, 1 and 2 of the image table, in the order bus, car,
    // walking.
    for (int tag = 0; tag < 3; ++tag)
        control->setButtonSelectedImage(Context::current().image(kImages[tag][0]), Context::current().image(kImages[tag][1]), tag);
    control->resizeFrame();
    control->setSelectedSegmentIndex(0);
    return control;
}

}  // namespace TravelModeSegments
