#include "kit/ui/controls/image_view.h"

#include <cmath>

#include "kit/runloop/run_loop.h"

namespace kit {

ImageView::ImageView(const Rect& frame) : View(frame) { userInteractionEnabled = false; }

ImageView::ImageView(std::shared_ptr<Image> img)
    : View(Rect(Point{}, img ? img->size() : Size{})), image(std::move(img)) {
    userInteractionEnabled = false;
}

ImageView::~ImageView() = default;

std::string ImageView::describe() const {
    auto shown = displayedImage();
    std::string s = shown ? "image=" + (shown->name().empty() ? std::string("?") : shown->name()) : "";
    if (isAnimating()) s += s.empty() ? "animating" : " animating";
    return s;
}

void ImageView::startAnimating() {
    if (animationImages.empty() || animating_) return;
    animating_ = true;
    animationStart_ = RunLoop::main().now();
}

void ImageView::stopAnimating() { animating_ = false; }

bool ImageView::isAnimating() const {
    if (!animating_ || animationRepeatCount <= 0 || animationImages.empty()) return animating_;
    double duration = animationDuration > 0 ? animationDuration : animationImages.size() / 30.0;
    return RunLoop::main().now() - animationStart_ < duration * animationRepeatCount;
}

std::shared_ptr<Image> ImageView::displayedImage() const {
    if (isAnimating() && !animationImages.empty()) {
        size_t n = animationImages.size();
        double duration = animationDuration > 0 ? animationDuration : n / 30.0;
        double elapsed = RunLoop::main().now() - animationStart_;
        double phase = std::fmod(elapsed, duration) / duration;
        size_t index = std::min(n - 1, static_cast<size_t>(phase * n));
        return animationImages[index];
    }
    if (highlighted && highlightedImage) return highlightedImage;
    return image;
}

Size ImageView::sizeThatFits(Size) const { return image ? image->size() : Size{}; }

}  // namespace kit
