/*
 * Shows a dimmed full-screen layer of images. show adds it to the navigation stack's view, or to
 * the fallback host, and lists it once in the context's full-screen view list. When a touch ends,
 * the overlay is removed from both places, "NO" is stored under its key and the settings file is
 * written. onDismiss runs last.
 */
#include "mapscreen/guidance_overlay.h"

#include <algorithm>

#include "app/kovra_map_init.h"
#include "app/soft_setting_config.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "mapscreen/map_screen_context.h"
#include "mapscreen/map_screen_navigation.h"

GuidanceOverlay::GuidanceOverlay(std::string key)
    : kit::View({0, 0, MapScreenContext::screenWidth(), MapScreenContext::screenHeight() + 20}), key_(std::move(key)) {
    // Black at 60% opacity dims what lies below, while the added images stay opaque on top.
    backgroundColor = kit::Color{0, 0, 0, 0.6f};
}

void GuidanceOverlay::addImageWithImage(const std::shared_ptr<kit::Image>& image, kit::Point origin) {
    // A null image is skipped; otherwise the image view takes the image's own size at the given
    // origin.
    if (!image) return;
    auto view = std::make_shared<kit::ImageView>(image);
    view->setFrame({origin, image->size()});
    addSubview(view);
}

void GuidanceOverlay::show(kit::View* fallbackHost) {
    kit::View* host = nullptr;
    if (kit::NavigationController* nav = MapScreenNavigation::navigation()) host = nav->view().get();
    if (!host) host = fallbackHost;
    if (!host) return;
    host->addSubview(shared_from_this());
    if (auto* c = MapScreenContext::context()) {
        auto& list = c->fullScreenViewArray();
        // Locked entries are compared with this, so a second show does not list the overlay twice.
        const bool listed = std::any_of(list.begin(), list.end(), [this](const std::weak_ptr<kit::View>& v) {
            return v.lock().get() == this;
        });
        if (!listed) list.push_back(weak_from_this());
    }
}

void GuidanceOverlay::touchesEnded(const kit::TouchSet&) {
    // A strong reference is held so that removeFromSuperview cannot destroy the overlay while this
    // method is still running.
    auto keep = shared_from_this();
    removeFromSuperview();
    if (auto* c = MapScreenContext::context()) {
        auto& list = c->fullScreenViewArray();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const std::weak_ptr<kit::View>& v) { return v.lock().get() == this; }),
                   list.end());
    }
    MapScreenContext::setSetting(key_, "NO");
    if (auto* c = MapScreenContext::context(); c && c->softSettingConfig()) c->softSettingConfig()->writeToFile();
    if (onDismiss) onDismiss(*this);
}
