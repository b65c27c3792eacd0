// The root map screen: the shared map view under the map screen's top bar.
#pragma once

#include "ui/base_view_controller.h"

class MapViewController : public BaseViewController {
public:
    std::string className() const override { return "MapViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
