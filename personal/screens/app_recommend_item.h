// One recommended application in the strip: its icon (50 × 50) over its name.
#pragma once

#include <memory>
#include <string>

#include "kit/gfx/image.h"
#include "kit/ui/base/view.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
class PromotionItem;

class AppRecommendItem : public kit::View {
public:
    static std::shared_ptr<AppRecommendItem> initWithFrame(const kit::Rect& frame, std::shared_ptr<kit::Image> image,
                                                           const std::string& title);
    explicit AppRecommendItem(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "AppRecommendItem"; }

    // Keeps a given item and shows its name; then the image (a missing one changes nothing).
    void reloadItemData(const std::shared_ptr<PromotionItem>& item, std::shared_ptr<kit::Image> image);
    void setImage(std::shared_ptr<kit::Image> image);
    // Fades the image in (0.5 s, ease-in); a missing image changes nothing.
    void setImageWithCurveEaseInAnimation(std::shared_ptr<kit::Image> image);

    // The application shown; none while the placeholder shows.
    std::shared_ptr<PromotionItem> promotionItem;
    void setPromotionItem(std::shared_ptr<PromotionItem> item) { promotionItem = std::move(item); }
    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

    static constexpr float kTitleFontSize = 12, kSmallestTitleFontSize = 10;

private:
    void setTitle(const std::string& title);

    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<kit::Label> titleLabel_;
};
