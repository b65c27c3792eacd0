/*
 * Adds the distance-measuring content to the shared-map view it inherits from. The tip picture is
 * made once, at construction. Each time the screen appears, the picture is centred 80 points from
 * the top and taken off after 3 s, and the map's GPS button is hidden; disappearing shows the
 * button again.
 */
#include "mapscreen/screens/distance_measuring_view.h"

#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/image_view.h"
#include "context/context.h"
#include "mapscreen/mapview/map_view.h"

DistanceMeasuringView::DistanceMeasuringView(const kit::Rect& frame) : MapCurrentCityTipView(frame) {
    tipImageView_ = std::make_shared<kit::ImageView>(Context::current().image("distanceMeasuringTipImage"));
}

void DistanceMeasuringView::viewWillAppear() {
    MapCurrentCityTipView::viewWillAppear();
    const kit::Size s = tipImageView_->bounds().size;
    tipImageView_->setFrame({(bounds().size.width - s.width) * 0.5f, 80, s.width, s.height});
    addSubview(tipImageView_);
    std::weak_ptr<kit::ImageView> tip = tipImageView_;
    // The timer holds only a weak pointer, so it never keeps the picture alive, and it does
    // nothing if the picture is already gone.
    kit::RunLoop::main().after(3.0, [tip] {
        if (auto t = tip.lock()) t->removeFromSuperview();
    });
    if (auto map = Context::current().mapView()) map->hideGpsButton(true);
}

void DistanceMeasuringView::viewWillDisappear() {
    MapCurrentCityTipView::viewWillDisappear();
    if (auto map = Context::current().mapView()) map->hideGpsButton(false);
}
