// A tip picture near the bottom of the screen that removes itself 3 s after it was added.
#pragma once

#include <memory>
#include <string>

#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/image_view.h"

class AutoDisappearImageView : public kit::ImageView {
public:
    static constexpr double kShowSeconds = 3.0;

    // The skin picture at its own size, centred, its bottom 55 pt above the screen bottom.
    explicit AutoDisappearImageView(const std::string& imageName);
    std::string className() const override { return "AutoDisappearImageView"; }

    // Each call restarts the 3 s.
    void addSelfToView(const std::shared_ptr<kit::View>& view);
    void removeDistanceMeasuringTipImageViewFromSuperview();

private:
    kit::DelayedCall disappearTimer_;
};
