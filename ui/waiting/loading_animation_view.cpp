/*
 * Builds an animated waiting indicator in the aiv_ container: a three-frame image, a wrapping
 * label below it and a panel image behind. The cancel style adds a cross button and a separator on
 * the right. Every show variant ends in the four-argument showLoadingViewWithFrameOriginY, which
 * records the type, puts the container in the dim view for the modal types or takes it out for the
 * inline one, and then lays out by type. hideLoadingView and showFailPrompt end the waiting state
 * and drop the delegate. The cross reaches the delegate through crossBtnClicked before hiding.
 */
#include "ui/waiting/loading_animation_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "context/skin_config_manage.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/base/window.h"
#include "context/context.h"

namespace {

// Layout in points: the panel height used to centre the label and size the cancel panel, the
// animation's side, and the label's wrap width. The text inset beside the cross and the cancel
// panel's width follow, then the width of the cross area right of the label.
constexpr float kPanelHeight = 112;
constexpr float kImageSide = 70;
constexpr float kLabelWidth = 119;
constexpr float kCancelTextInset = 8;
constexpr float kCancelPanelWidth = 174;
constexpr float kCancelAreaWidth = 55;

// The skin's loading text colour, or grey 0x6C6C6C without a skin.
kit::Color loadingTextColor() {
    Context& context = Context::current();
    return context.skin() ? context.skin()->isLoadingTextColor() : kit::Color::rgb(0x6C6C6C);
}

}  // namespace

LoadingAnimationView::LoadingAnimationView() {
    float w = Context::current().screenWidth();
    aiv_ = std::make_shared<kit::View>(kit::Rect{0, 0, w, 95});
    aiv_->backgroundColor = kit::Color::clear();
    bgImageView_ = std::make_shared<kit::ImageView>();
    imageView_ = std::make_shared<kit::ImageView>(kit::Rect{(w - kImageSide) / 2, 2, kImageSide, kImageSide});
    animateLoadingLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 71, kLabelWidth, 20});
    animateLoadingLabel_->numberOfLines = 0;
    animateLoadingLabel_->backgroundColor = kit::Color::clear();
    animateLoadingLabel_->textColor = loadingTextColor();
    animateLoadingLabel_->font = kit::Font::system(16);
    animateLoadingLabel_->textAlignment = kit::TextAlignment::Center;
    aiv_->addSubview(bgImageView_);
    aiv_->addSubview(imageView_);
    aiv_->addSubview(animateLoadingLabel_);
    auto window = kit::Application::shared().keyWindow();
    // The dim view covers the key window, or the screen without one. Enabling touches lets it take
    // taps meant for what lies underneath while it is shown.
    dimView_ = std::make_shared<kit::ImageView>(
        window ? window->bounds() : kit::Application::shared().screenBounds());
    dimView_->userInteractionEnabled = true;
}

LoadingAnimationView::~LoadingAnimationView() {
    // Removes the dim view only while it still holds the container, that is after a modal show
    // with no hide since.
    if (dimView_->superview() && aiv_->superview() == dimView_.get()) dimView_->removeFromSuperview();
}

void LoadingAnimationView::showLoadingView() {
    showLoadingViewWithText(Context::current().text("isLoading"));
}

void LoadingAnimationView::showLoadingViewWithText(const std::string& text) {
    // Default inline position: on a 480-point screen, (480 - 70) / 2 - 45 = 160.
    showLoadingViewWithFrameOriginY((Context::current().screenHeight() - kImageSide) / 2 - 45, text);
}

void LoadingAnimationView::showLoadingViewWithFrameOriginY(float y) {
    showLoadingViewWithFrameOriginY(y, Context::current().text("isLoading"));
}

void LoadingAnimationView::showLoadingViewWithFrameOriginY(float y, const std::string& text) {
    showLoadingViewWithFrameOriginY(y, text, loadingTextColor());
}

void LoadingAnimationView::showLoadingViewWithTextColor(kit::Color textColor) {
    showLoadingViewWithFrameOriginY((Context::current().screenHeight() - kImageSide) / 2 - 45,
                                    Context::current().text("isLoading"), textColor);
}

void LoadingAnimationView::showLoadingViewWithFrameOriginY(float y, const std::string& text,
                                                           kit::Color textColor) {
    showLoadingViewWithFrameOriginY(y, text, textColor, Plain);
}

void LoadingAnimationView::showModalBlackBgLoadingView() {
    showModalBlackBgLoadingViewWithText(Context::current().text("isLoading"));
}

void LoadingAnimationView::showModalBlackBgLoadingViewWithText(const std::string& text) {
    // The modal styles sit 45 points lower than the inline default, with the image centred: (480 -
    // 70) / 2 = 205.
    showLoadingViewWithFrameOriginY((Context::current().screenHeight() - kImageSide) / 2, text,
                                    kit::Color::whiteColor(), Modal);
}

void LoadingAnimationView::showModalBlackBgWithCancelBtnLoadingView() {
    showModalBlackBgWithCancelBtnLoadingViewWithText(Context::current().text("isLoading"));
}

void LoadingAnimationView::showModalBlackBgWithCancelBtnLoadingViewWithText(const std::string& text) {
    showLoadingViewWithFrameOriginY((Context::current().screenHeight() - kImageSide) / 2, text,
                                    kit::Color::whiteColor(), ModalWithCancel);
}

void LoadingAnimationView::showLoadingViewWithFrameOriginY(float y, const std::string& text,
                                                           kit::Color textColor, int type) {
    type_ = type;
    if (type == Modal || type == ModalWithCancel) {
        // Without a host the container stays unattached, but the panel image and layout below
        // still run. The gradient is redrawn for the host's size at each modal show.
        if (auto host = Context::current().fullScreenHost()) {
            dimView_->image = backgroundGradientImageWithSize(host->bounds().size);
            host->addSubview(dimView_);
            dimView_->addSubview(aiv_);
        }
        std::shared_ptr<kit::Image> panel = Context::current().image("loadingAnimationBlackBGImage");
        // The panel image is stretched with 10-point caps, and a missing image leaves no panel.
        bgImageView_->image = panel ? panel->stretchable(10, 10) : nullptr;
    } else {
        // An inline show after a modal one must not leave the screen dimmed and blocked.
        if (aiv_->superview() == dimView_.get()) aiv_->removeFromSuperview();
        dimView_->removeFromSuperview();
        bgImageView_->image = nullptr;
    }
    // A negative y leaves the frame, text and animation as they were.
    if (y < 0) return;
    kit::Rect frame = aiv_->frame();
    frame.origin = {0, y};
    aiv_->setFrame(frame);
    animateLoadingLabel_->text = text;
    animateLoadingLabel_->textColor = textColor;
    setViewsRectByType(type);
    // Frames load only on the first show. Missing frame images are skipped, so the animation can
    // have fewer than three.
    if (imageView_->animationImages.empty()) {
        for (int n = 0; n < 3; ++n)
            if (auto image = getImageOfNumDot(n)) imageView_->animationImages.push_back(image);
        imageView_->animationDuration = kAnimationSeconds;
        imageView_->animationRepeatCount = 0;
    }
    // A show while already animating leaves the running animation alone.
    if (!imageView_->isAnimating()) imageView_->startAnimating();
    isLoading_ = true;
}

void LoadingAnimationView::layOutLabel(float x) {
    animateLoadingLabel_->setFrame({0, 71, kLabelWidth, 20});
    // Beside the cross the text wraps short of the panel's edge and the separator, not against them.
    const float wrap = x < 0 ? kLabelWidth : kLabelWidth - 2 * kCancelTextInset;
    // The label is never wider than the wrap width. It is centred on the screen (x negative) or
    // within the label column starting at x. Vertically it is centred between b, 7 points above
    // the image's bottom, and the panel height: with the image at y 2 and 70 high, b is 65, and a
    // 20-point label goes at 65 + (112 - 65 - 20) / 2 = 78.5.
    kit::Size fit = animateLoadingLabel_->sizeThatFits({wrap, std::numeric_limits<float>::max()});
    float width = std::min(fit.width, wrap);
    float b = imageView_->frame().origin.y + imageView_->frame().size.height - 7;
    float labelX = x < 0 ? (Context::current().screenWidth() - width) / 2 : x + (kLabelWidth - width) / 2;
    animateLoadingLabel_->setFrame({labelX, b + (kPanelHeight - b - fit.height) / 2, width, fit.height});
}

void LoadingAnimationView::alignCommonLoadingViewHCenter() {
    float w = Context::current().screenWidth();
    kit::Rect image = imageView_->frame();
    image.origin.x = (w - kImageSide) / 2;
    imageView_->setFrame(image);
    layOutLabel(-1);
    kit::Rect label = animateLoadingLabel_->frame();
    // The square panel reaches 13 points past the wider of label and image: a label 80 wide next
    // to the 70-point image gives side 106, starting 13 left of the label.
    float side = std::max(label.size.width, image.size.width) + 26;
    bgImageView_->setFrame({label.origin.x - 13, 0, side, side});
}

void LoadingAnimationView::setViewsRectByType(int type) {
    // The non-cancel types centre everything and hide the cross parts, which stay in the container
    // once made.
    if (type != ModalWithCancel) {
        alignCommonLoadingViewHCenter();
        if (crossBtn_) crossBtn_->hidden = true;
        if (verticalLine_) verticalLine_->hidden = true;
        return;
    }
    // On a 320-point screen a is 73: the image sits at 97.5, the label column runs from 73 to 192,
    // and the separator and cross area run from c = 192 to 247.
    float a = (Context::current().screenWidth() - kCancelPanelWidth) / 2;
    bgImageView_->setFrame({a, 0, kCancelPanelWidth, kPanelHeight});
    kit::Rect image = imageView_->frame();
    image.origin.x = a + 24.5f;
    imageView_->setFrame(image);
    layOutLabel(a);
    float c = a + kLabelWidth;
    if (!crossBtn_) {
        std::shared_ptr<kit::Image> cross = Context::current().image("loadingViewCrossImage");
        kit::Size size = cross ? cross->size() : kit::Size{};
        // The cross is centred in the area right of the separator. Without an image its size is
        // zero.
        crossBtn_ = kit::Button::create(
            kit::ButtonType::Custom, {c + (kCancelAreaWidth - size.width) / 2,
                                      (kPanelHeight - size.height) / 2, size.width, size.height});
        crossBtn_->setBackgroundImage(cross);
        // The action holds the indicator only weakly. An indicator not owned by a shared_ptr gets
        // an empty pointer, so taps on the cross do nothing.
        std::weak_ptr<LoadingAnimationView> weak = weak_from_this();
        crossBtn_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
            if (auto self = weak.lock()) self->crossBtnClicked();
        });
        aiv_->addSubview(crossBtn_);
    }
    crossBtn_->hidden = false;
    if (!verticalLine_) {
        verticalLine_ = std::make_shared<kit::ImageView>(kit::Rect{c, 0, 1, kPanelHeight});
        verticalLine_->image = Context::current().image("loadingViewVLineImage");
        aiv_->addSubview(verticalLine_);
    }
    verticalLine_->hidden = false;
}

std::shared_ptr<kit::Image> LoadingAnimationView::getImageOfNumDot(int n) const {
    // Frame keys are loadingView0Image, loadingView1Image and loadingView2Image, in animation
    // order.
    return Context::current().image("loadingView" + std::to_string(n) + "Image");
}

std::shared_ptr<kit::Image> LoadingAnimationView::backgroundGradientImageWithSize(kit::Size size) {
    float scale = kit::Application::shared().device().scale;
    kit::ImageContext bitmap(size, scale, false);
    if (!bitmap.valid()) return nullptr;
    kit::Point centre{size.width / 2, size.height / 2};
    // The radius is half the diagonal, so the gradient goes from 10% black at the centre to 70%
    // black exactly at the corners. It gives null when no bitmap can be made.
    float radius = std::sqrt(size.width * size.width + size.height * size.height) / 2;
    bitmap.context().drawRadialGradient({kit::Color{0, 0, 0, 0.1f}, kit::Color{0, 0, 0, 0.7f}},
                                        {0, 1}, centre, 0, centre, radius);
    return bitmap.image();
}

void LoadingAnimationView::hideLoadingView() {
    if (imageView_->isAnimating()) imageView_->stopAnimating();
    // Only the modal types take down the dim view, but the container is removed for every type.
    if (type_ == Modal || type_ == ModalWithCancel) dimView_->removeFromSuperview();
    aiv_->removeFromSuperview();
    isLoading_ = false;
    delegate_.reset();
}

void LoadingAnimationView::showFailPrompt(const std::string& text) {
    // The container and any dimming stay in place. The cross parts, panel image and animation give
    // way to a still picture and the new text.
    if (crossBtn_) crossBtn_->hidden = true;
    if (verticalLine_) verticalLine_->hidden = true;
    bgImageView_->image = nullptr;
    if (imageView_->isAnimating()) imageView_->stopAnimating();
    imageView_->image = Context::current().image("loadingFailImage");
    animateLoadingLabel_->text = text;
    alignCommonLoadingViewHCenter();
    isLoading_ = false;
    delegate_.reset();
}

void LoadingAnimationView::crossBtnClicked() {
    // Holds the indicator for the length of the call, so a delegate that drops its last reference
    // inside the callback does not destroy it before hideLoadingView.
    auto keep = weak_from_this().lock();
    auto delegate = delegate_.lock();
    // A gone delegate, or one answering false, gets no callback and no record, but the indicator
    // hides either way.
    if (delegate && delegate->respondsToModalBlackBackGroundViewClosed()) {
        Context::current().addRecord("EHA");
        delegate->modalBlackBackGroundViewClosed();
    }
    hideLoadingView();
}
