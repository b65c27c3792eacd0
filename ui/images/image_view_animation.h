// Image views that fade their new picture in, as downloaded pictures appear in lists.
#pragma once

#include <memory>

namespace kit {
class Image;
class ImageView;
}  // namespace kit

// Sets the image, puts the view's alpha to 0 and animates it back to 1 in 0.5 s.
void setImageWithCurveEaseInAnimation(kit::ImageView& view, std::shared_ptr<kit::Image> image);
