// A view with a shadow strip hanging below its bottom edge or standing above its top edge.
#pragma once

#include <memory>

#include "kit/ui/base/view.h"

namespace kit {
class ImageView;
}

class ShadowView : public kit::View {
public:
    // 0 no strip, 1 below the view, any other value above it; fixed for the view's life.
    ShadowView(const kit::Rect& frame, int shadowPosition);
    std::string className() const override { return "ShadowView"; }

    // The strip follows the new frame.
    void setFrame(const kit::Rect& frame) override;

    int shadowPosition() const { return shadowPosition_; }
    const std::shared_ptr<kit::ImageView>& bottomImageView() const { return bottomImageView_; }

private:
    void placeStrip();

    int shadowPosition_ = 0;
    std::shared_ptr<kit::ImageView> bottomImageView_;
};
