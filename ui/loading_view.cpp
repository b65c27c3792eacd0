#include "ui/loading_view.h"

#include "app/kovra_map_init.h"
#include "app/skin_config_manage.h"
#include "kit/ui/activity_indicator.h"
#include "kit/ui/label.h"

void LoadingView::showLoadingViewWithFrameOriginY(float y, const std::string& text) {
    hideLoadingView();
    KovraMapInit* context = KovraMapInit::shared();
    float width = context ? context->screenWidth() : 320;
    aiv_ = std::make_shared<kit::View>(kit::Rect{0, y, width, 30});
    auto spinner = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::Gray);
    spinner->setFrame({width / 2 - 60, 5, 20, 20});
    spinner->startAnimating();
    aiv_->addSubview(spinner);
    auto label = std::make_shared<kit::Label>(kit::Rect{width / 2 - 35, 0, 140, 30});
    label->text = text;
    label->font = kit::Font::system(14);
    if (context && context->skin()) label->textColor = context->skin()->isLoadingTextColor();
    aiv_->addSubview(label);
    loading_ = true;
}

void LoadingView::hideLoadingView() {
    if (aiv_) {
        for (const auto& sub : aiv_->subviews())
            if (auto spinner = std::dynamic_pointer_cast<kit::ActivityIndicator>(sub))
                spinner->stopAnimating();
        aiv_->removeFromSuperview();
        aiv_.reset();
    }
    loading_ = false;
}
