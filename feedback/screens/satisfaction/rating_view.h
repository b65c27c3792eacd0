// A row of stars that follows the finger: a touch at x rates x / star width + 1, from 1 up to
// the number of stars.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {
class Image;
class ImageView;
}  // namespace kit

class RatingViewDelegate {
public:
    virtual ~RatingViewDelegate() = default;
    virtual void ratingChanged(unsigned rating) = 0;
    // The finger lifted (also when the rating stayed).
    virtual void ratingEnded(unsigned rating) = 0;
};

class RatingView : public kit::View {
public:
    RatingView(const kit::Rect& frame, unsigned maxRating, std::weak_ptr<RatingViewDelegate> delegate);
    std::string className() const override { return "RatingView"; }

    // Stores the pictures and lays out the stars, sized to the larger of the two.
    void setImagesDeselected(std::shared_ptr<kit::Image> deselectedImage, std::shared_ptr<kit::Image> selectedImage);
    // Shows the first n stars full and reports the rating.
    void displayRating(unsigned rating);
    unsigned rating() const { return starRating_; }
    // The rating a touch at x (in this view) gives; nothing without star pictures.
    std::optional<unsigned> ratingAt(float x) const;

    void touchesBegan(const kit::TouchSet& touches) override;
    void touchesMoved(const kit::TouchSet& touches) override;
    void touchesEnded(const kit::TouchSet& touches) override;

    unsigned maxRating() const { return maxRating_; }
    float imageWidth() const { return imageWidth_; }
    const std::vector<std::shared_ptr<kit::ImageView>>& imageViewArray() const { return imageViewArray_; }

private:
    void handleTouch(const kit::TouchSet& touches, bool ended);

    unsigned maxRating_;
    std::weak_ptr<RatingViewDelegate> delegate_;
    std::vector<std::shared_ptr<kit::ImageView>> imageViewArray_;
    std::shared_ptr<kit::Image> deselectedImage_, selectedImage_;
    float imageWidth_ = 0, imageHeight_ = 0;
    unsigned starRating_ = 0;
    unsigned lastRating_ = 0;
};
