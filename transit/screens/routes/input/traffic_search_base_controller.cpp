/*
 * Builds the route search screen's base. The constructor makes the travel mode switch. viewDidLoad
 * paints the view white and places the switch in the navigation title, with this controller as its
 * target. Later, the selected segment is turned into a request type.
 */
#include "transit/screens/routes/input/traffic_search_base_controller.h"

#include "transit/records/travel_mode.h"
#include "transit/screens/routes/plans/travel_mode_segments.h"
#include "ui/buttons/custom_segmented_control.h"

TrafficSearchBaseController::TrafficSearchBaseController()
    : segmentedControl_(TravelModeSegments::makeSegmentedControl()) {}

void TrafficSearchBaseController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->backgroundColor = kit::Color::whiteColor();
    addSegmentedControlView();
}

void TrafficSearchBaseController::addSegmentedControlView() {
    // shared_from_this only works once the controller is owned by a shared_ptr, so this must not
    // run from the constructor.
    segmentedControl_->addTarget(std::static_pointer_cast<TrafficSearchBaseController>(shared_from_this()),
                                 &TrafficSearchBaseController::segmentAction);
    navigationItem().setTitleView(segmentedControl_);
}

void TrafficSearchBaseController::segmentAction(CustomSegmentedControl&) {}

int32_t TrafficSearchBaseController::getTrafficRequestType() const {
    return TravelMode::requestTypeCodeForSegment(segmentedControl_->getSelectedSegmentIndex());
}
