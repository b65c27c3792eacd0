// The captured map picture, drawn whole, with a hint that goes away after 3 s.
#pragma once

#include <memory>

#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view.h"

namespace kit {
class ImageView;
}

class SnatchScreenView : public kit::View {
public:
    static constexpr double kTipSeconds = 3.0;

    // Keeps the picture and shows the hint.
    static std::shared_ptr<SnatchScreenView> initWithFrame(const kit::Rect& frame, std::shared_ptr<kit::Image> bgImage);
    explicit SnatchScreenView(const kit::Rect& frame) : kit::View(frame) {}
    ~SnatchScreenView() override;
    std::string className() const override { return "SnatchScreenView"; }

    // The hint centred across, its bottom 10 points above the screen's height; any earlier
    // timer is stopped first.
    void addCaptureScreenTipImageView();
    void removeCaptureScreenTipImageViewFromSuperview();
    // The screen is going: its hint timer stops.
    void viewWillDisappear();

    bool drawsContent() const override { return bgImage != nullptr; }
    void draw(kit::GraphicsContext& context, const kit::Rect& rect) override;

    std::shared_ptr<kit::Image> bgImage;
    const std::shared_ptr<kit::ImageView>& captureScreenTipImageView() const { return captureScreenTipImageView_; }
    const std::shared_ptr<kit::Timer>& captureScreenTipImageViewTimer() const { return captureScreenTipImageViewTimer_; }

private:
    void stopTimer();

    std::shared_ptr<kit::ImageView> captureScreenTipImageView_;
    std::shared_ptr<kit::Timer> captureScreenTipImageViewTimer_;
};
