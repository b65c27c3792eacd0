// One survey row: the aspect, its stars, and the verbal grade that floats up when the finger lifts.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "feedback/screens/satisfaction/rating_view.h"

namespace kit {
class Label;
}

// Told by each row, by its title, as its stars change and when the finger lifts.
class SatisfactionRatingViewDelegate {
public:
    virtual ~SatisfactionRatingViewDelegate() = default;
    // valueChanged is the row's new rating, from 1 up to the number of grade texts.
    virtual void ratingViewTitle(const std::string& title, unsigned valueChanged) = 0;
    virtual void ratingEndedWithTitle(const std::string& title) = 0;
};

// Only create builds the title, stars and grade label; the constructor alone leaves an empty view.
class SatisfactionRatingView : public kit::View, public RatingViewDelegate {
public:
    static constexpr float kRowHeight = 45;
    // The title label starts at x 10; adding 86 and a 12-point gap puts the stars at x 108.
    static constexpr float kStarsX = 10 + 86 + 12;

    static std::shared_ptr<SatisfactionRatingView> create(const kit::Rect& frame, const std::string& title,
                                                          std::weak_ptr<SatisfactionRatingViewDelegate> delegate);
    explicit SatisfactionRatingView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "SatisfactionRatingView"; }

    void ratingChanged(unsigned rating) override;
    void ratingEnded(unsigned rating) override;
    void showDescriptionWithRating(unsigned rating);

    const std::string& title() const { return title_; }
    const std::shared_ptr<RatingView>& ratingView() const { return ratingView_; }
    const std::shared_ptr<kit::Label>& descriptionLabel() const { return descriptionLabel_; }
    // Held weakly, so the row does not keep its listener alive.
    std::weak_ptr<SatisfactionRatingViewDelegate> delegate;

    // Grade texts from lowest to highest; rating n shows entry n − 1.
    static const std::array<std::string, 5>& descriptionArray();

private:
    std::string title_;
    std::shared_ptr<RatingView> ratingView_;
    std::shared_ptr<kit::Label> descriptionLabel_;
};
