// A view that surrounds another view with a stretched border picture grown by edge insets.
#pragma once

#include <memory>

#include "kit/ui/base/view.h"

namespace kit {
class Image;
class ImageView;
}  // namespace kit

class ImageBorderDecorateView : public kit::View {
public:
    // Takes the wrapped view's place; the view moves inside to (left, top), under the border.
    static std::shared_ptr<ImageBorderDecorateView> create(std::shared_ptr<kit::Image> image,
                                                           std::shared_ptr<kit::View> borderedView,
                                                           kit::EdgeInsets borderEdgeInset);
    ImageBorderDecorateView(std::shared_ptr<kit::Image> image, std::shared_ptr<kit::View> borderedView,
                            kit::EdgeInsets borderEdgeInset);
    std::string className() const override { return "ImageBorderDecorateView"; }

    const std::shared_ptr<kit::View>& originView() const { return borderedView_; }
    const std::shared_ptr<kit::ImageView>& borderImageView() const { return borderImageView_; }

    void setFrame(const kit::Rect& frame) override;
    // Grows by as much as the wrapped view grew since the last layout.
    void sizeToFit() override;
    // The wrapped view back at its first origin, wrapped again in a new decorate view.
    std::shared_ptr<ImageBorderDecorateView> getUpdatedView();

private:
    std::shared_ptr<kit::View> borderedView_;
    std::shared_ptr<kit::ImageView> borderImageView_;
    kit::EdgeInsets borderEdgeInset_;
    std::shared_ptr<kit::Image> image_;
    kit::Rect borderedViewOrginRect_;
    kit::Rect borderedViewRectInView_;
};
