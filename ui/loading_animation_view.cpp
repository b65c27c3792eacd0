#include "ui/loading_animation_view.h"

#include "kit/ui/activity_indicator.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"

void LoadingAnimationView::showLoadingView() {
    auto window = kit::Application::shared().keyWindow();
    if (!window || view_) return;
    view_ = std::make_shared<kit::View>(window->bounds());
    auto spinner = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::WhiteLarge);
    spinner->setCenter(view_->center());
    spinner->startAnimating();
    view_->addSubview(spinner);
    window->addSubview(view_);
}

void LoadingAnimationView::hideLoadingView() {
    if (!view_) return;
    view_->removeFromSuperview();
    view_.reset();
}
