// Hiding and showing every pin of the map view's overlays at once.
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_pin.h"

// Holds drawingLock for the whole walk, skips null overlays and null pins, then resumes the view
// so the next frame shows every pin hidden.
void GeoMapView::hideOverlays() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    for (const auto& overlay : overlays) {
        for (int32_t i = 0; overlay && i < overlay->size(); ++i) {
            if (auto pin = overlay->getAtIndex(i)) pin->setVisible(false);
        }
    }
    resumeView();
}

// Same walk as hideOverlays with visibility set to true, ending with resumeView so the change gets
// drawn.
void GeoMapView::showOverlays() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    for (const auto& overlay : overlays) {
        for (int32_t i = 0; overlay && i < overlay->size(); ++i) {
            if (auto pin = overlay->getAtIndex(i)) pin->setVisible(true);
        }
    }
    resumeView();
}
