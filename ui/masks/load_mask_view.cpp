#include "ui/masks/load_mask_view.h"

#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

LoadMaskView::LoadMaskView()
    : kit::View({0, 0, Context::current().screenWidth(), Context::current().screenHeight() + 20}),
      loadAnimationView_(std::make_shared<LoadingAnimationView>()) {
    backgroundColor = kit::Color::clear();
    auto black = std::make_shared<kit::View>(frame());
    black->backgroundColor = kit::Color::black();
    black->setAlpha(0.5f);
    addSubview(black);
}

void LoadMaskView::show() {
    // A failure notice's pending hide must not close the mask shown again.
    pendingHide_.cancel();
    loadAnimationView_->showLoadingViewWithFrameOriginY(
        (Context::current().screenHeight() - 70) / 2, Context::current().text("isLoading"),
        kit::Color::whiteColor());
    addSubview(loadAnimationView_->aiv());
    Context::current().attachFullScreenView(shared_from_this());
}

void LoadMaskView::hide() {
    pendingHide_.cancel();
    Context::current().detachFullScreenView(*this);
}

void LoadMaskView::showFailPrompt(const std::string& text) {
    loadAnimationView_->showFailPrompt(text);
    std::weak_ptr<kit::View> weak = weak_from_this();
    pendingHide_.cancel();
    pendingHide_ = kit::RunLoop::main().after(kFailPromptSeconds, [weak] {
        if (auto mask = std::static_pointer_cast<LoadMaskView>(weak.lock())) mask->hide();
    });
}
