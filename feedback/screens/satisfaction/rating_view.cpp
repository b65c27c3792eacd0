/*
 * Lays out one image view per star from two pictures and turns touches into ratings.
 * setImagesDeselected has to run before touches count, since ratingAt gives nothing while the star
 * width is zero. Each touch begin, move and end maps its x to a rating. A new rating repaints the
 * stars and calls ratingChanged, and a lifting finger also calls ratingEnded.
 */
#include "feedback/screens/satisfaction/rating_view.h"

#include <algorithm>
#include <cmath>

#include "kit/gfx/image.h"
#include "kit/ui/base/touch.h"
#include "kit/ui/controls/image_view.h"

RatingView::RatingView(const kit::Rect& frame, unsigned maxRating, std::weak_ptr<RatingViewDelegate> delegate)
    : kit::View(frame), maxRating_(maxRating), delegate_(std::move(delegate)) {}

void RatingView::setImagesDeselected(std::shared_ptr<kit::Image> deselectedImage,
                                     std::shared_ptr<kit::Image> selectedImage) {
    deselectedImage_ = std::move(deselectedImage);
    selectedImage_ = std::move(selectedImage);
    // A missing picture counts as size zero, so the stars take the other picture's size.
    const kit::Size empty = deselectedImage_ ? deselectedImage_->size() : kit::Size{};
    const kit::Size full = selectedImage_ ? selectedImage_->size() : kit::Size{};
    imageWidth_ = std::max(empty.width, full.width);
    imageHeight_ = std::max(empty.height, full.height);
    // Old stars are removed first, so calling this again does not stack a second row.
    for (const auto& star : imageViewArray_) star->removeFromSuperview();
    imageViewArray_.clear();
    for (unsigned i = 0; i < maxRating_; ++i) {
        auto star = std::make_shared<kit::ImageView>(kit::Rect{i * imageWidth_, 0, imageWidth_, imageHeight_});
        star->image = deselectedImage_;
        star->userInteractionEnabled = false;
        addSubview(star);
        imageViewArray_.push_back(star);
    }
    const kit::Rect own = frame();
    // For example, five stars 22 wide make the view 110 wide, with its origin kept.
    setFrame({own.origin.x, own.origin.y, maxRating_ * imageWidth_, imageHeight_});
}

void RatingView::displayRating(unsigned rating) {
    for (size_t i = 0; i < imageViewArray_.size(); ++i) {
        imageViewArray_[i]->image = i < rating ? selectedImage_ : deselectedImage_;
        imageViewArray_[i]->setNeedsDisplay();
    }
    // handleTouch compares against lastRating_, so a finger resting on one star repaints nothing
    // and reports nothing.
    starRating_ = lastRating_ = rating;
    if (auto delegate = delegate_.lock()) delegate->ratingChanged(rating);
}

std::optional<unsigned> RatingView::ratingAt(float x) const {
    // Without star pictures there is nothing to touch.
    if (imageWidth_ <= 0 || maxRating_ == 0) return std::nullopt;
    // With stars 22 wide, x = 50 gives index 2 and rating 3, and x = 200 is clamped to the star
    // count; a touch left of the view gives 1.
    const float index = std::trunc(x / imageWidth_);
    if (index < 0) return 1u;
    return static_cast<unsigned>(std::min<float>(index + 1, static_cast<float>(maxRating_)));
}

void RatingView::handleTouch(const kit::TouchSet& touches, bool ended) {
    if (touches.empty()) return;
    const std::optional<unsigned> rating = ratingAt(touches.front().locationIn(this).x);
    if (!rating) return;
    if (*rating != lastRating_) displayRating(*rating);
    if (ended)
        if (auto delegate = delegate_.lock()) delegate->ratingEnded(*rating);
}

void RatingView::touchesBegan(const kit::TouchSet& touches) { handleTouch(touches, false); }
void RatingView::touchesMoved(const kit::TouchSet& touches) { handleTouch(touches, false); }
void RatingView::touchesEnded(const kit::TouchSet& touches) { handleTouch(touches, true); }
