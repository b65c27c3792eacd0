#include "ui/masks/auto_disappear_image_view.h"

#include "kit/gfx/image.h"
#include "context/context.h"

AutoDisappearImageView::AutoDisappearImageView(const std::string& imageName) {
    image = Context::current().image(imageName);
    kit::Size size = image ? image->size() : kit::Size{};
    setFrame({(Context::current().screenWidth() - size.width) / 2,
              Context::current().screenHeight() - 45 - size.height - 10, size.width, size.height});
}

void AutoDisappearImageView::addSelfToView(const std::shared_ptr<kit::View>& view) {
    disappearTimer_.cancel();
    std::weak_ptr<kit::View> weak = weak_from_this();
    disappearTimer_ = kit::RunLoop::main().after(kShowSeconds, [weak] {
        if (auto self = std::static_pointer_cast<AutoDisappearImageView>(weak.lock()))
            self->removeDistanceMeasuringTipImageViewFromSuperview();
    });
    if (view) view->addSubview(shared_from_this());
}

void AutoDisappearImageView::removeDistanceMeasuringTipImageViewFromSuperview() {
    disappearTimer_.cancel();
    removeFromSuperview();
}
