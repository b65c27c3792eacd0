#include "ui/images/image_view_animation.h"

#include "kit/ui/base/animator.h"
#include "kit/ui/controls/image_view.h"

// Fades a new picture in: the image is shown at once, alpha drops to zero, and the animator raises
// it to full over half a second.
void setImageWithCurveEaseInAnimation(kit::ImageView& view, std::shared_ptr<kit::Image> image) {
    view.image = std::move(image);
    view.setNeedsDisplay();
    view.alpha = 0;
    kit::Animator::animate(0.5, [&view] { view.alpha = 1; });
}
