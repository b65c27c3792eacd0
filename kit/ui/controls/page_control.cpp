#include "kit/ui/controls/page_control.h"

#include <algorithm>

#include "kit/gfx/graphics_context.h"

namespace kit {

PageControl::PageControl(const Rect& frame) : Control(frame) {}

std::string PageControl::describe() const {
    return "page " + std::to_string(current_ + (pages_ > 0 ? 1 : 0)) + "/" + std::to_string(pages_);
}

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    setCurrentPage(current_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = pages_ > 0 ? std::clamp(page, 0, pages_ - 1) : 0;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int n) {
    n = std::max(0, n);
    return {n > 0 ? n * kDotSize + (n - 1) * kDotSpacing : 0, kHeight};
}

std::vector<Rect> PageControl::dotRects() const {
    std::vector<Rect> out;
    Rect b = bounds();
    float w = sizeForNumberOfPages(pages_).width;
    float x = b.midX() - w / 2, y = b.midY() - kDotSize / 2;
    for (int i = 0; i < pages_; ++i) out.push_back(Rect(x + i * (kDotSize + kDotSpacing), y, kDotSize, kDotSize));
    return out;
}

void PageControl::endTracking(const Touch& touch) {
    if (pages_ == 0) return;
    Point p = touch.locationIn(this);
    if (!pointInside(p)) return;
    auto dots = dotRects();
    float mid = dots[size_t(current_)].midX();
    int next = p.x < mid ? current_ - 1 : current_ + 1;
    if (next < 0 || next >= pages_) return;
    current_ = next;
    setNeedsDisplay();
    sendActions(ControlEventValueChanged);
}

void PageControl::draw(GraphicsContext& ctx, const Rect&) {
    if (hidesForSinglePage && pages_ <= 1) return;
    auto dots = dotRects();
    for (size_t i = 0; i < dots.size(); ++i) {
        ctx.setFillColor(int(i) == current_ ? currentPageIndicatorTintColor : pageIndicatorTintColor);
        ctx.fillEllipse(dots[i]);
    }
}

}  // namespace kit
