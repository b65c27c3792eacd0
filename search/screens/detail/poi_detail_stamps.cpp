// The review stamps of the place detail view: the small pair on the top block and the large
// stamp pressed onto it after a review was published.
#include "account/records/user_info.h"
#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/animator.h"
#include "search/screens/detail/poi_detail_base_view.h"

namespace {

// Side in points of the large stamp at identity scale; the last step's 0.155 scale shrinks it to
// 200 × 0.155 = 31 points.
constexpr float kLargeStampSize = 200;

// One stage of the stamp animation: the duration passed to the animator and the uniform scale the
// stamp reaches by its end.
struct Step {
    double duration;
    float scale;
};
// Half, grow to 0.7, settle at 0.65, then fly to the top block's corner at 0.155 (31 points).
constexpr Step kSteps[] = {{1.0, 0.5f}, {0.4, 0.7f}, {0.2, 0.65f}, {0.4, 0.155f}};

// A context without user info counts as logged out.
bool loggedIn() {
    Context& context = Context::current();
    return context.userInfo() && context.userInfo()->isLoggedIn();
}

}  // namespace

// Combines bit 1 and bit 2 of the source's property value with the login state; state 1 selects
// the red images and state 2 the gray ones. Example: property 3 with a logged-in user gives 1, and
// gives 2 when logged out; property 1 when logged out gives 0. No source means property 0, so 0.
int PoiDetailBaseView::stampState() {
    auto src = source();
    int property = src ? src->propertyIntValue() : 0;
    bool user = loggedIn();
    if (property & 1 && user) return 1;
    if (property & 2 && !user) return 2;
    return 0;
}

// Pins the small pair to the top block's corners: the left image at the bottom-left, the right
// image at the top-right. It reads topView_'s frame, so it must run after the block's height is
// set, and both small image views must already exist. A missing image gives a zero size, so its
// view sits at the corner with no extent.
void PoiDetailBaseView::addStampImage() {
    int state = stampState();
    if (state == 0 || !topView_) return;
    auto left = skinImage(state == 1 ? "redLeftStampImage" : "grayLeftStampImage");
    auto right = skinImage(state == 1 ? "redRightStampImage" : "grayRightStampImage");
    kit::Size l = left ? left->size() : kit::Size{}, r = right ? right->size() : kit::Size{};
    float blockWidth = topView_->frame().size.width, blockHeight = topView_->frame().size.height;
    leftSmallStampImageView_->image = left;
    // Example: a block 120 high and a left image 30 high put the image at y 90.
    leftSmallStampImageView_->setFrame({0, blockHeight - l.height, l.width, l.height});
    topView_->addSubview(leftSmallStampImageView_);
    rightSmallStampImageView_->image = right;
    rightSmallStampImageView_->setFrame({blockWidth - r.width, 0, r.width, r.height});
    topView_->addSubview(rightSmallStampImageView_);
}

// Only swaps the images. It neither moves nor adds the views, and state 0 leaves the current
// images in place.
void PoiDetailBaseView::setStampImage() {
    int state = stampState();
    if (state == 0) return;
    leftSmallStampImageView_->image = skinImage(state == 1 ? "redLeftStampImage" : "grayLeftStampImage");
    rightSmallStampImageView_->image = skinImage(state == 1 ? "redRightStampImage" : "grayRightStampImage");
}

// Scrolls to the top first, because the stamp is placed in the scroll view's content coordinates
// and must land over the visible area. The transform is reset before the frame is set, so the
// frame is applied at the full 200-point size. The stamp is centered on the screen height minus
// two bars.
void PoiDetailBaseView::makeStampAction(const std::string& imageName) {
    scrollView_->setContentOffset({0, 0}, false);
    stampImageView_->image = skinImage(imageName);
    stampImageView_->setTransform(kit::AffineTransform::identity());
    stampImageView_->setFrame({(screenWidth() - kLargeStampSize) / 2,
                               (screenHeight() - 2 * kBarHeight - kLargeStampSize) / 2, kLargeStampSize, kLargeStampSize});
    scrollView_->addSubview(stampImageView_);
    runStampStep(0);
}

// Chains the steps: each completion starts the next step through a weak reference, so the chain
// stops if the view is gone. After the fourth step, the animated stamp is replaced by the small
// pair unless shouldStopAnimation_ is set.
void PoiDetailBaseView::runStampStep(int step) {
    if (step >= static_cast<int>(std::size(kSteps))) {
        if (!shouldStopAnimation_) removeAnimationStampImageAndAddStampImage();
        return;
    }
    // Weak: the view may go away while a step runs.
    std::weak_ptr<PoiDetailBaseView> weak = std::static_pointer_cast<PoiDetailBaseView>(shared_from_this());
    // The animation block captures the stamp view rather than this, so it never touches the detail
    // view.
    auto stamp = stampImageView_;
    // The target center is 26 points left of the top block's right edge, at y 17. It falls back to
    // 0 when there is no top block.
    float cornerX = topView_ ? topView_->frame().size.width - 26 : 0;
    Step s = kSteps[step];
    kit::Animator::animate(
        s.duration,
        [stamp, s, step, cornerX] {
            stamp->setTransform(kit::AffineTransform::scale(s.scale, s.scale));
            // Only the last step moves the center to the corner; the earlier steps scale in place
            // at the screen center.
            if (step == 3) stamp->setCenter({cornerX, 17});
        },
        [weak, step](bool) {
            if (auto self = weak.lock()) self->runStampStep(step + 1);
        });
}

// Restores identity and detaches the large stamp, then rebuilds the small pair so it shows the
// current stamp state.
void PoiDetailBaseView::removeAnimationStampImageAndAddStampImage() {
    stampImageView_->setTransform(kit::AffineTransform::identity());
    stampImageView_->removeFromSuperview();
    addStampImage();
    setStampImage();
}
