// Shows an image (or a highlighted one, or a cycle of animation images); takes no touches by default.
#pragma once

#include <memory>
#include <vector>

#include "kit/gfx/image.h"
#include "kit/ui/base/view.h"

namespace kit {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = Rect());
    // Framed at the origin with the image's size.
    explicit ImageView(std::shared_ptr<Image> image);
    ~ImageView() override;
    std::string className() const override { return "ImageView"; }
    std::string describe() const override;

    std::shared_ptr<Image> image;
    std::shared_ptr<Image> highlightedImage;
    bool highlighted = false;
    ContentMode contentMode = ContentMode::ScaleToFill;

    std::vector<std::shared_ptr<Image>> animationImages;
    double animationDuration = 0;  // 0: 1/30 s per image
    int animationRepeatCount = 0;  // 0: forever
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;  // false again once a counted repeat has run out
    // The image on screen now: an animation frame while animating.
    std::shared_ptr<Image> displayedImage() const;

    Size sizeThatFits(Size size) const override;

private:
    bool animating_ = false;
    double animationStart_ = 0;
};

}  // namespace kit
