// The screen that explains how to switch location services on: one picture under the bar.
#pragma once

#include <memory>

#include "ui/base/base_view_controller.h"

namespace kit {
class ImageView;
}

class LocationHelpView : public BaseViewController {
public:
    LocationHelpView();
    std::string className() const override { return "LocationHelpView"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    const std::shared_ptr<kit::ImageView>& imageView() const { return locationHelpView_; }

private:
    std::shared_ptr<kit::ImageView> locationHelpView_;
};
