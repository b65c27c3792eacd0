// A one-time guidance overlay over the whole screen: pictures on a dimmed layer; a tap removes
// it, stores "NO" under its settings key and tells its owner. (Stands in for the shared
// guidance view until it is on hand.)
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/gfx/image.h"
#include "kit/ui/view.h"

class GuidanceOverlay : public kit::View {
public:
    explicit GuidanceOverlay(std::string key);
    std::string className() const override { return "GuidanceOverlay"; }

    void addImageWithImage(const std::shared_ptr<kit::Image>& image, kit::Point origin);
    // Over the root screen stack's view, else over the given host.
    void show(kit::View* fallbackHost);
    void touchesEnded(const kit::TouchSet& touches) override;

    const std::string& key() const { return key_; }
    // Runs after a tap removed the overlay.
    std::function<void(GuidanceOverlay&)> onDismiss;

private:
    std::string key_;
};
