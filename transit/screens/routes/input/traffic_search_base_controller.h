// The base of the route search screen: a white screen whose title is the bus, car and walking switch.
#pragma once

#include <memory>

#include "ui/base/base_view_controller.h"

class CustomSegmentedControl;

class TrafficSearchBaseController : public BaseViewController {
public:
    TrafficSearchBaseController();
    std::string className() const override { return "TrafficSearchBaseController"; }

    void viewDidLoad() override;
    void addSegmentedControlView();
    // Does nothing here; the route search screen records the choice.
    virtual void segmentAction(CustomSegmentedControl& control);
    // The route request type of the selected segment; -1 for none.
    int32_t getTrafficRequestType() const;

    const std::shared_ptr<CustomSegmentedControl>& segmentedControl() const { return segmentedControl_; }

protected:
    std::shared_ptr<CustomSegmentedControl> segmentedControl_;
};
