// The map screen's top bar, with the mark that a new version is offered.
#pragma once

#include <memory>

#include "kit/ui/view.h"

namespace kit {
class ImageView;
}

class NavigationBarView : public kit::View {
public:
    NavigationBarView();
    std::string className() const override { return "NavigationBarView"; }

    // Shows the new-version mark when the setting "openUpgradePrompt" is missing or "YES" and
    // the bootstrap offers an upgrade URL, tells the "more" screen the same, and removes the
    // mark otherwise.
    void setBannerImageView();
    const std::shared_ptr<kit::ImageView>& newVersionMark() const { return newVersionMark_; }

private:
    std::shared_ptr<kit::ImageView> newVersionMark_;
};
