// Ready-made views: an image stretched around its centre, as the rows' separator lines use.
#pragma once

#include <memory>

#include "kit/base/geometry.h"

namespace kit {
class Image;
class ImageView;
}  // namespace kit

class ViewGenerator {
public:
    ViewGenerator() = delete;
    // Caps at half the image's width and height.
    static std::shared_ptr<kit::ImageView> getStretchableImageViewWithRect(
        const kit::Rect& rect, const std::shared_ptr<kit::Image>& image);
};
