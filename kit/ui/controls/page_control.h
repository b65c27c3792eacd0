// Page dots: a tap left or right of the current dot moves one page and sends value-changed.
#pragma once

#include <vector>

#include "kit/ui/base/control.h"

namespace kit {

class PageControl : public Control {
public:
    static constexpr float kDotSize = 7;
    static constexpr float kDotSpacing = 9;
    static constexpr float kHeight = 36;

    explicit PageControl(const Rect& frame = Rect());
    std::string className() const override { return "PageControl"; }
    std::string describe() const override;

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);  // clamped; sends nothing
    bool hidesForSinglePage = false;
    Color pageIndicatorTintColor = Color::white(1, 0.3f);
    Color currentPageIndicatorTintColor = Color::whiteColor();

    static Size sizeForNumberOfPages(int n);
    // The dots, centred in the bounds, for drawing and for own dot images.
    std::vector<Rect> dotRects() const;

    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;

private:
    int pages_ = 0;
    int current_ = 0;
};

}  // namespace kit
