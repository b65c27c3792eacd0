#include "ui/base/image_border_decorate_view.h"

#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "ui/base/view_generator.h"

std::shared_ptr<ImageBorderDecorateView> ImageBorderDecorateView::create(std::shared_ptr<kit::Image> image,
                                                                         std::shared_ptr<kit::View> borderedView,
                                                                         kit::EdgeInsets insets) {
    auto view = std::make_shared<ImageBorderDecorateView>(std::move(image), std::move(borderedView), insets);
    if (view->borderedView_) view->addSubview(view->borderedView_);
    view->addSubview(view->borderImageView_);
    return view;
}

ImageBorderDecorateView::ImageBorderDecorateView(std::shared_ptr<kit::Image> image,
                                                 std::shared_ptr<kit::View> borderedView, kit::EdgeInsets e)
    : borderedView_(std::move(borderedView)), borderEdgeInset_(e), image_(std::move(image)) {
    kit::Rect f = borderedView_ ? borderedView_->frame() : kit::Rect{};
    kit::View::setFrame({f.origin.x, f.origin.y, f.size.width + e.left + e.right, f.size.height + e.top + e.bottom});
    borderedViewOrginRect_ = f;
    borderImageView_ = ViewGenerator::getStretchableImageViewWithRect({{0, 0}, frame().size}, image_);
    borderImageView_->userInteractionEnabled = false;
    if (borderedView_) {
        borderedView_->setFrame({e.left, e.top, f.size.width, f.size.height});
        borderedViewRectInView_ = borderedView_->frame();
    }
}

void ImageBorderDecorateView::setFrame(const kit::Rect& frame) {
    if (borderImageView_) {
        kit::Rect b = borderImageView_->frame();
        borderImageView_->setFrame({b.origin, frame.size});
    }
    kit::View::setFrame(frame);
}

void ImageBorderDecorateView::sizeToFit() {
    if (!borderedView_) return;
    kit::Rect now = borderedView_->frame();
    float dw = now.size.width - borderedViewRectInView_.size.width;
    float dh = now.size.height - borderedViewRectInView_.size.height;
    kit::Rect b = borderImageView_->frame();
    borderImageView_->setFrame({b.origin.x, b.origin.y, b.size.width + dw, b.size.height + dh});
    kit::Rect f = frame();
    kit::View::setFrame({f.origin.x, f.origin.y, f.size.width + dw, f.size.height + dh});
    borderedViewRectInView_ = now;
}

std::shared_ptr<ImageBorderDecorateView> ImageBorderDecorateView::getUpdatedView() {
    if (borderedView_) {
        kit::Size size = borderedView_->frame().size;
        borderedView_->removeFromSuperview();
        borderedView_->setFrame({borderedViewOrginRect_.origin, size});
    }
    return create(image_, borderedView_, borderEdgeInset_);
}
