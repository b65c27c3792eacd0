/*
 * Replaces a page control's dots with image views. The constructor loads the two skin images and
 * clears the control's own dot colours. Each setCurrentPage redraws through updateDots. updateDots
 * reuses or creates one image view per dot rect, found by tag, and then removes tagged views left
 * over from a larger page count.
 */
#include "ui/buttons/custom_page_control.h"

#include "kit/ui/controls/image_view.h"
#include "context/context.h"

CustomPageControl::CustomPageControl(const kit::Rect& frame)
    : kit::PageControl(frame),
      activeImage_(Context::current().image("orangeIndicateImage")),
      inactiveImage_(Context::current().image("grayIndicateImage")) {
    // The images stand in for the control's own dots.
    pageIndicatorTintColor = kit::Color::clear();
    currentPageIndicatorTintColor = kit::Color::clear();
}

void CustomPageControl::setCurrentPage(int page) {
    kit::PageControl::setCurrentPage(page);
    updateDots();
}

void CustomPageControl::updateDots() {
    // kDotSize is the fallback when the active image is missing.
    kit::Size size = activeImage_ ? activeImage_->size() : kit::Size{kDotSize, kDotSize};
    auto dots = dotRects();
    for (int i = 0; i < int(dots.size()); ++i) {
        auto view = std::dynamic_pointer_cast<kit::ImageView>(viewWithTag(kDotTagBase + i));
        if (!view) {
            view = kit::make<kit::ImageView>();
            view->tag = kDotTagBase + i;
            addSubview(view);
        }
        view->setFrame(kit::Rect(dots[size_t(i)].midX() - size.width / 2, dots[size_t(i)].midY() - size.height / 2,
                                 size.width, size.height));
        view->image = i == currentPage() ? activeImage_ : inactiveImage_;
        view->setNeedsDisplay();
    }
    // Dots of pages that no longer exist go.
    for (int i = int(dots.size());; ++i) {
        auto stale = viewWithTag(kDotTagBase + i);
        if (!stale) break;
        stale->removeFromSuperview();
    }
}
