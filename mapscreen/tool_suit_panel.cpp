/*
 * A clear layer 20 points taller than the screen holds the given content view. show puts the layer
 * over the navigation stack's view when there is one, else over the caller's host, and any touch
 * ending outside the content view removes the layer.
 */
#include "mapscreen/tool_suit_panel.h"

#include "kit/ui/navigation_controller.h"
#include "kit/ui/touch.h"
#include "mapscreen/map_screen_context.h"
#include "mapscreen/map_screen_navigation.h"

ToolSuitPanel::ToolSuitPanel(std::shared_ptr<kit::View> contentView)
    : kit::View({0, 0, MapScreenContext::screenWidth(), MapScreenContext::screenHeight() + 20}),
      contentView_(std::move(contentView)) {
    backgroundColor = kit::Color::clear();
    addSubview(contentView_);
}

void ToolSuitPanel::show(kit::View* fallbackHost) {
    kit::View* host = nullptr;
    if (kit::NavigationController* nav = MapScreenNavigation::navigation()) host = nav->view().get();
    if (!host) host = fallbackHost;
    if (!host) return;
    // Detaching first means a second show moves the layer to the top of the new host rather than
    // adding it twice.
    removeFromSuperview();
    host->addSubview(shared_from_this());
}

void ToolSuitPanel::hide() { removeFromSuperview(); }

void ToolSuitPanel::touchesEnded(const kit::TouchSet& touches) {
    for (const auto& touch : touches) {
        const kit::Point p = touch.locationIn(this);
        // The content view is a direct subview, so its frame and the point are both in this
        // layer's coordinates.
        if (!contentView_->frame().contains(p)) {
            hide();
            return;
        }
    }
}
