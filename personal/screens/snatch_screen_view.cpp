#include "personal/screens/snatch_screen_view.h"

#include "context/context.h"
#include "kit/gfx/graphics_context.h"
#include "kit/ui/controls/image_view.h"

std::shared_ptr<SnatchScreenView> SnatchScreenView::initWithFrame(const kit::Rect& frame,
                                                                  std::shared_ptr<kit::Image> bgImage) {
    auto view = std::make_shared<SnatchScreenView>(frame);
    view->bgImage = std::move(bgImage);
    view->addCaptureScreenTipImageView();
    return view;
}

SnatchScreenView::~SnatchScreenView() { stopTimer(); }

void SnatchScreenView::draw(kit::GraphicsContext& context, const kit::Rect& rect) {
    if (bgImage) context.drawImage(*bgImage, rect);
}

void SnatchScreenView::addCaptureScreenTipImageView() {
    Context& c = Context::current();
    auto image = c.image("captureScreenTipImage");
    if (!captureScreenTipImageView_) captureScreenTipImageView_ = std::make_shared<kit::ImageView>();
    captureScreenTipImageView_->image = image;
    const kit::Size size = image ? image->size() : kit::Size{};
    captureScreenTipImageView_->setFrame(
        {(c.screenWidth() - size.width) / 2, c.screenHeight() - size.height - 10, size.width, size.height});
    addSubview(captureScreenTipImageView_);
    stopTimer();
    auto self = std::static_pointer_cast<SnatchScreenView>(shared_from_this());
    captureScreenTipImageViewTimer_ = kit::Timer::scheduleFor(
        self, kTipSeconds, false, [](SnatchScreenView& view, kit::Timer&) { view.removeCaptureScreenTipImageViewFromSuperview(); });
}

void SnatchScreenView::removeCaptureScreenTipImageViewFromSuperview() {
    stopTimer();
    if (captureScreenTipImageView_) {
        captureScreenTipImageView_->removeFromSuperview();
        captureScreenTipImageView_.reset();
    }
}

void SnatchScreenView::viewWillDisappear() { stopTimer(); }

void SnatchScreenView::stopTimer() {
    if (captureScreenTipImageViewTimer_) captureScreenTipImageViewTimer_->invalidate();
    captureScreenTipImageViewTimer_.reset();
}
