/*
 * Builds the hidden route-type picker as a half-transparent black mask over the full screen.
 */
#include "transit/traffic_type_view.h"

#include "app/kovra_map_init.h"

std::shared_ptr<TrafficTypeView> TrafficTypeView::initDefaultTrafficTypeView() {
    auto view = std::make_shared<TrafficTypeView>();
    KovraMapInit* context = KovraMapInit::shared();
    // Falls back to a 320 × 460 frame when there is no shared context.
    float width = context ? context->screenWidth() : 320;
    float height = context ? context->screenHeight() : 460;
    view->setFrame({0, 0, width, height});
    view->backgroundColor = kit::Color{0, 0, 0, 0.5f};
    view->hidden = true;
    return view;
}
