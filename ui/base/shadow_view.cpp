#include "ui/base/shadow_view.h"

#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "context/context.h"

ShadowView::ShadowView(const kit::Rect& frame, int shadowPosition)
    : kit::View(frame), shadowPosition_(shadowPosition) {
    if (shadowPosition_ == 0) return;
    bottomImageView_ = std::make_shared<kit::ImageView>();
    if (auto image = Context::current().image("shadowImage"))
        bottomImageView_->image = image->stretchable(static_cast<int>(image->size().width / 2),
                                                     static_cast<int>(image->size().height / 2));
    placeStrip();
    addSubview(bottomImageView_);
}

void ShadowView::setFrame(const kit::Rect& frame) {
    kit::View::setFrame(frame);
    if (bottomImageView_) placeStrip();
}

void ShadowView::placeStrip() {
    kit::Rect f = frame();
    float height = bottomImageView_->image ? bottomImageView_->image->size().height : 0;
    float y = shadowPosition_ == 1 ? f.size.height : -height;
    bottomImageView_->setFrame({f.origin.x, y, f.size.width, height});
}
