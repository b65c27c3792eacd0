#include "ui/load_mask_view.h"

#include "kit/ui/application.h"
#include "kit/ui/window.h"

void LoadMaskView::showMask() {
    auto window = kit::Application::shared().keyWindow();
    if (!window || view_) return;
    view_ = std::make_shared<kit::View>(window->bounds());
    view_->backgroundColor = kit::Color{0, 0, 0, 0.3f};
    window->addSubview(view_);
}

void LoadMaskView::hideMask() {
    if (!view_) return;
    view_->removeFromSuperview();
    view_.reset();
}
