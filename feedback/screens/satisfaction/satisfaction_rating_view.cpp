/*
 * Builds one survey row: a title label at the left, a RatingView with one star per grade text, and
 * a grade label. The row is its RatingView's delegate and forwards both callbacks with its own
 * title, so a listener tells rows apart only by title. When the finger lifts, the grade text is
 * placed over the chosen star, drifts up and fades out.
 */
#include "feedback/screens/satisfaction/satisfaction_rating_view.h"

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/label.h"

namespace {

// Centred vertically in the row, its size kept.
void centreVertically(kit::View& view) {
    kit::Rect frame = view.frame();
    // A view 18 high gets y = (45 − 18) / 2 = 13.5.
    frame.origin.y = (SatisfactionRatingView::kRowHeight - frame.size.height) / 2;
    view.setFrame(frame);
}

}  // namespace

const std::array<std::string, 5>& SatisfactionRatingView::descriptionArray() {
    static const std::array<std::string, 5> grades{"很不满意", "不满意", "一般", "满意", "很满意"};
    return grades;
}

std::shared_ptr<SatisfactionRatingView> SatisfactionRatingView::create(
    const kit::Rect& frame, const std::string& title, std::weak_ptr<SatisfactionRatingViewDelegate> delegate) {
    auto row = std::make_shared<SatisfactionRatingView>(frame);
    row->title_ = title;
    row->delegate = std::move(delegate);
    Context& context = Context::current();

    auto label = std::make_shared<kit::Label>(kit::Rect{10, 0, 0, 0});
    label->font = kit::Font::system(15);
    label->text = title;
    label->sizeToFit();
    centreVertically(*label);
    row->addSubview(label);

    row->ratingView_ = std::make_shared<RatingView>(kit::Rect{kStarsX, 0, 0, 0},
                                                    static_cast<unsigned>(descriptionArray().size()), row);
    row->ratingView_->setImagesDeselected(context.image("ratingDeselectedImage"), context.image("ratingSelectedImage"));
    centreVertically(*row->ratingView_);
    row->addSubview(row->ratingView_);

    row->descriptionLabel_ = std::make_shared<kit::Label>();
    row->descriptionLabel_->font = kit::Font::system(13);
    // Without a skin the label keeps its default colour.
    if (SkinConfigManage* skin = context.skin().get()) row->descriptionLabel_->textColor = skin->perCapitaColor();
    row->descriptionLabel_->userInteractionEnabled = false;
    row->addSubview(row->descriptionLabel_);
    return row;
}

void SatisfactionRatingView::ratingChanged(unsigned rating) {
    if (auto listener = delegate.lock()) listener->ratingViewTitle(title_, rating);
}

void SatisfactionRatingView::ratingEnded(unsigned rating) {
    showDescriptionWithRating(rating);
    if (auto listener = delegate.lock()) listener->ratingEndedWithTitle(title_);
}

void SatisfactionRatingView::showDescriptionWithRating(unsigned rating) {
    // Ratings outside 1 to 5, such as 0, leave the label as it is.
    if (rating < 1 || rating > descriptionArray().size()) return;
    descriptionLabel_->text = descriptionArray()[rating - 1];
    descriptionLabel_->sizeToFit();
    const kit::Rect stars = ratingView_->frame();
    const kit::Size size = descriptionLabel_->frame().size;
    // Spaces five centres across the star row, inset 11 points on each side. With a row 110 wide
    // at x 108, rating 3 gives 108 + 11 + 88 × 2 × 0.25 = 163, the middle of the third star if the
    // stars are 22 wide.
    const float centre = stars.origin.x + 11 + (stars.size.width - 22) * (rating - 1) * 0.25f;
    descriptionLabel_->setFrame({centre - size.width / 2, (kRowHeight - size.height) / 2, size.width, size.height});
    // Made fully visible again before each animation, because the previous one ended at alpha 0.
    descriptionLabel_->setAlpha(1);
    std::weak_ptr<kit::Label> weak = descriptionLabel_;
    kit::Label* label = descriptionLabel_.get();
    kit::Animator::animate(
        0.5,
        [label] {
            kit::Rect raised = label->frame();
            raised.origin.y -= 15;
            label->setFrame(raised);
        },
        [weak](bool) {
            if (auto shown = weak.lock()) shown->setAlpha(0);
        });
}
