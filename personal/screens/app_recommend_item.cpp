/*
 * Builds a recommended-application tile: a 50-point image with a 20-point name label 4 points
 * under it, both refreshed from a promotion item. setTitle picks the largest font, in half-point
 * steps from 12 down to 10, at which the name fits the label's width. Images are replaced only
 * when one is given, either at once or with a fade.
 */
#include "personal/screens/app_recommend_item.h"

#include "kit/ui/base/application.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/log_in_server.h"
#include "ui/images/image_view_animation.h"

std::shared_ptr<AppRecommendItem> AppRecommendItem::initWithFrame(const kit::Rect& frame,
                                                                  std::shared_ptr<kit::Image> image,
                                                                  const std::string& title) {
    auto item = std::make_shared<AppRecommendItem>(frame);
    item->imageView_ = std::make_shared<kit::ImageView>(kit::Rect{0, 0, 50, 50});
    item->imageView_->image = std::move(image);
    item->addSubview(item->imageView_);
    item->titleLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 54, 50, 20});
    item->titleLabel_->backgroundColor = kit::Color::clear();
    item->titleLabel_->textAlignment = kit::TextAlignment::Center;
    // setTitle measures against the label's bounds, so the label needs its frame before the title
    // is set.
    item->setTitle(title);
    item->addSubview(item->titleLabel_);
    item->userInteractionEnabled = true;
    return item;
}

void AppRecommendItem::reloadItemData(const std::shared_ptr<PromotionItem>& item, std::shared_ptr<kit::Image> image) {
    if (item) {
        // A null item keeps the previous item and name, and only the image is updated.
        promotionItem = item;
        setTitle(item->softwareName.value_or(""));
    }
    setImage(std::move(image));
}

void AppRecommendItem::setTitle(const std::string& title) {
    // The name stands in the icon's 50 points: a name a little too long for 12-point type (five
    // characters) is set smaller rather than cut; a longer one is cut at the smallest size.
    titleLabel_->text = title;
    kit::TextMeasurer& measurer = kit::Application::shared().textMeasurer();
    const float room = titleLabel_->bounds().size.width;
    // A name too wide at 12 and 11.5 but not at 11 is set at 11; one too wide at every size stops
    // at 10.
    float size = kTitleFontSize;
    while (size > kSmallestTitleFontSize && measurer.measure(title, kit::Font::system(size)).width > room) size -= 0.5f;
    titleLabel_->font = kit::Font::system(size);
}

void AppRecommendItem::setImage(std::shared_ptr<kit::Image> image) {
    if (image) imageView_->image = std::move(image);
}

void AppRecommendItem::setImageWithCurveEaseInAnimation(std::shared_ptr<kit::Image> image) {
    // Calls the free animation helper of the same name, hence the global scope qualifier.
    if (image) ::setImageWithCurveEaseInAnimation(*imageView_, std::move(image));
}
