/*
 * Builds an image view at a rect with its image made stretchable from the centre.
 */
#include "ui/view_generator.h"

#include "kit/gfx/image.h"
#include "kit/ui/image_view.h"

std::shared_ptr<kit::ImageView> ViewGenerator::getStretchableImageViewWithRect(
    const kit::Rect& rect, const std::shared_ptr<kit::Image>& image) {
    auto view = std::make_shared<kit::ImageView>(rect);
    // Caps are half the size, truncated to int: a 21 by 10 image gets caps of 10 and 5. A null
    // image leaves the view without one.
    if (image)
        view->image = image->stretchable(static_cast<int>(image->size().width / 2),
                                         static_cast<int>(image->size().height / 2));
    return view;
}
