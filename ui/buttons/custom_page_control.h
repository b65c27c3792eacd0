// Page dots drawn with two skin images: orange for the current page, grey for the others.
#pragma once

#include <memory>

#include "kit/gfx/image.h"
#include "kit/ui/controls/page_control.h"

class CustomPageControl : public kit::PageControl {
public:
    static constexpr int kDotTagBase = 1000;

    explicit CustomPageControl(const kit::Rect& frame);
    std::string className() const override { return "CustomPageControl"; }

    // The current page, then the dots redrawn; the dots change only here.
    void setCurrentPage(int page);
    // One image view per dot (tag 1000 + i) at the dot's place, at the active image's size.
    void updateDots();

    const std::shared_ptr<kit::Image>& activeImage() const { return activeImage_; }
    const std::shared_ptr<kit::Image>& inactiveImage() const { return inactiveImage_; }

private:
    std::shared_ptr<kit::Image> activeImage_;
    std::shared_ptr<kit::Image> inactiveImage_;
};
