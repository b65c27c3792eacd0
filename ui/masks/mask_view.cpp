#include "ui/masks/mask_view.h"

#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "context/context.h"

std::shared_ptr<MaskView> MaskView::initWithContentView(std::shared_ptr<kit::View> contentView,
                                                        int showAnimationType,
                                                        int hideAnimationType) {
    auto mask = std::make_shared<MaskView>();
    mask->setUpWithContentView(std::move(contentView), showAnimationType, hideAnimationType);
    return mask;
}

MaskView::MaskView()
    : kit::View({0, 0, Context::current().screenWidth(), Context::current().screenHeight() + 20}) {}

void MaskView::setUpWithContentView(std::shared_ptr<kit::View> contentView, int showAnimationType,
                                    int hideAnimationType) {
    showType_ = showAnimationType;
    hideType_ = hideAnimationType;
    kit::View::setBackgroundColor(kit::Color::clear());
    hideButton_ = kit::Button::create(kit::ButtonType::Custom, bounds());
    hideButton_->backgroundColor = kit::Color::black();
    hideButton_->setAlpha(0.5f);
    std::weak_ptr<MaskView> weak = std::static_pointer_cast<MaskView>(shared_from_this());
    hideButton_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto mask = weak.lock()) mask->hideAndSendMsgToDelegate();
    });
    addSubview(hideButton_);
    if (!contentView) return;
    contentView_ = std::move(contentView);
    setContentViewState();
    addSubview(contentView_);
    if (auto* sender = dynamic_cast<CloseSender*>(contentView_.get()))
        sender->setCloseListener(std::static_pointer_cast<MaskView>(shared_from_this()));
}

void MaskView::setBackgroundColor(kit::Color color) {
    if (hideButton_) hideButton_->backgroundColor = color;
}

void MaskView::setContentViewState() {
    if (!contentView_) return;
    kit::Rect frame = contentView_->frame();
    if (showType_ == 0) return;
    frame.origin.y = showType_ == 1 ? bounds().size.height
                                    : bounds().size.height - frame.size.height;
    contentView_->setFrame(frame);
}

void MaskView::addSelfToShow() { Context::current().attachFullScreenView(shared_from_this()); }

void MaskView::removeSelfFromSuperview() { Context::current().detachFullScreenView(*this); }

void MaskView::show() {
    if (isShowing_ && superview()) return;
    isShowing_ = true;
    ++showCount_;
    hideButton_->hidden = false;
    // A fade-out cut short by this show must not leave the content transparent.
    if (contentView_) contentView_->setAlpha(1);
    if (showType_ == 0) {
        showContentViewWithAlphaType();
    } else if (showType_ == 1) {
        showContentViewWithBottomShowType();
    } else {
        addSelfToShow();
    }
}

void MaskView::showContentViewWithAlphaType() {
    addSelfToShow();
    if (!contentView_) return;
    contentView_->setAlpha(0);
    std::weak_ptr<MaskView> weak = std::static_pointer_cast<MaskView>(shared_from_this());
    kit::Animator::animate(
        kAnimationSeconds, [this] { contentView_->setAlpha(1); },
        [weak](bool) {
            if (auto mask = weak.lock()) mask->setContentViewState();
        });
}

void MaskView::showContentViewWithBottomShowType() {
    addSelfToShow();
    if (!contentView_) return;
    kit::Rect frame = contentView_->frame();
    frame.origin.y = bounds().size.height - frame.size.height;
    kit::Animator::animate(kAnimationSeconds, [&] { contentView_->setFrame(frame); });
}

void MaskView::hide() {
    if (!isShowing_) return;
    isShowing_ = false;
    hideButton_->hidden = true;
    if (hideType_ == 0 && contentView_) {
        hideContentViewWithAlphaType();
    } else {
        removeSelfFromSuperview();
    }
}

void MaskView::hideContentViewWithAlphaType() {
    std::weak_ptr<MaskView> weak = std::static_pointer_cast<MaskView>(shared_from_this());
    unsigned shownAs = showCount_;
    kit::Animator::animate(
        kAnimationSeconds, [this] { contentView_->setAlpha(0); },
        [weak, shownAs](bool) {
            auto mask = weak.lock();
            if (!mask || mask->showCount_ != shownAs) return;
            mask->contentView_->setAlpha(1);
            mask->setContentViewState();
            mask->removeSelfFromSuperview();
        });
}

void MaskView::hideAndSendMsgToDelegate() {
    auto keep = shared_from_this();
    hide();
    if (auto delegate = delegate_.lock()) delegate->maskViewHide();
}

bool MaskView::dismissByEscape() {
    if (!isShowing_) return false;
    hideAndSendMsgToDelegate();
    return true;
}

void MaskView::shouldClose() {
    Context::current().addRecord("HIB");
    hideAndSendMsgToDelegate();
}
