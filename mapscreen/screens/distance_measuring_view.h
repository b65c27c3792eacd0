// The distance-measuring screen's content: the borrowed map and a short-lived tip picture.
#pragma once

#include <memory>

#include "mapscreen/screens/map_current_city_tip_view.h"

namespace kit {
class ImageView;
}

class DistanceMeasuringView : public MapCurrentCityTipView {
public:
    explicit DistanceMeasuringView(const kit::Rect& frame);
    std::string className() const override { return "DistanceMeasuringView"; }

    // Takes the map in, shows the tip picture for 3 s and hides the GPS button.
    void viewWillAppear() override;
    // Shows the GPS button again.
    void viewWillDisappear() override;
    const std::shared_ptr<kit::ImageView>& tipImageView() const { return tipImageView_; }

private:
    std::shared_ptr<kit::ImageView> tipImageView_;
};
