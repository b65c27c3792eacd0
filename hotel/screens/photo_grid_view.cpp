#include "hotel/screens/photo_grid_view.h"

#include <algorithm>
#include <cmath>

#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/images/image_view_animation.h"

namespace {

// Room for rounding: the last cell of a full row ends exactly at width - gap.
constexpr float kSlack = 0.01f;

}  // namespace

PhotoGridView::Geometry PhotoGridView::layoutCells(float width, float cell, int count) {
    Geometry g;
    int n = cell > 0 ? static_cast<int>(std::floor(width / cell)) : 0;
    float gap = (width - n * cell) / (n + 1);
    if (gap < 6 && n > 1) {
        --n;
        gap = (width - n * cell) / (n + 1);
    }
    g.columns = n;
    g.gap = gap;
    float x = gap, y = gap;
    for (int i = 0; i < count; ++i) {
        g.origins.push_back({x, y});
        x += cell + gap;
        if (x + cell > width - gap + kSlack) {
            x = gap;
            y += cell + gap;
        }
    }
    return g;
}

std::shared_ptr<PhotoGridView> PhotoGridView::initWithPictureCount(int count, const std::string& bgImageName) {
    Context& context = Context::current();
    auto view = kit::make<PhotoGridView>(kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45));
    if (context.isIpad()) {
        view->cellSide_ = 96;
        view->photoSide_ = 90;
    }
    if (auto frame = context.image(bgImageName))
        view->picBgImage = frame->stretchable(static_cast<int>(frame->size().width / 2),
                                              static_cast<int>(frame->size().height / 2));
    view->loadingImage = context.image("hotelPicLoadingImage");
    view->build(std::max(0, count));
    return view;
}

void PhotoGridView::build(int count) {
    const float width = frame().size.width;
    const Geometry geometry = layoutCells(width, cellSide_, count);
    const float inset = (cellSide_ - photoSide_) / 2;
    std::weak_ptr<PhotoGridView> weak = std::static_pointer_cast<PhotoGridView>(shared_from_this());
    for (int i = 0; i < count; ++i) {
        const kit::Point at = geometry.origins[size_t(i)];
        auto frameView = kit::make<kit::ImageView>(kit::Rect(at.x, at.y, cellSide_, cellSide_));
        frameView->image = picBgImage;
        frameView->userInteractionEnabled = true;
        auto photo = kit::make<kit::ImageView>(kit::Rect(inset, inset, photoSide_, photoSide_));
        photo->image = loadingImage;
        photo->contentMode = kit::ContentMode::ScaleAspectFill;
        photo->clipsToBounds = true;
        frameView->addSubview(photo);
        auto button = kit::Button::create(kit::ButtonType::Custom, kit::Rect(0, 0, cellSide_, cellSide_));
        button->tag = i;
        button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& sender) {
            Context::current().addRecord("HGA");
            auto grid = weak.lock();
            if (!grid) return;
            if (auto delegate = grid->photoGridViewDelegate.lock()) delegate->photoClickedWithIndex(sender.tag);
        });
        frameView->addSubview(button);
        addSubview(frameView);
        bgImageViews.push_back(frameView);
        imageViews.push_back(photo);
    }
    if (count == 0) return;
    const float lastBottom = geometry.origins.back().y + cellSide_;
    setContentSize({contentSize().width, std::max(frame().size.height + 1, lastBottom)});
}

void PhotoGridView::setImage(std::shared_ptr<kit::Image> image, int index, bool animated) {
    if (index < 0 || size_t(index) >= imageViews.size()) return;
    kit::ImageView& view = *imageViews[size_t(index)];
    if (animated) setImageWithCurveEaseInAnimation(view, std::move(image));
    else view.image = std::move(image);
}
