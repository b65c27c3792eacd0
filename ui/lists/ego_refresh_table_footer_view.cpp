#include "ui/lists/ego_refresh_table_footer_view.h"

#include <cstdio>

#include "context/skin_config_manage.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/scroll_view.h"
#include "context/context.h"

namespace {

kit::Color loadingTextColor() {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? skin->isLoadingTextColor() : kit::Color::rgb(0x6C6C6C);
}

float bottomEdge(const kit::ScrollView& s) { return s.contentOffset().y + s.frame().size.height; }
float threshold(const kit::ScrollView& s) {
    return s.contentSize().height + EGORefreshTableFooterView::kTriggerDistance;
}

}  // namespace

EGORefreshTableFooterView::EGORefreshTableFooterView(const kit::Rect& frame)
    : EGORefreshTableFooterView(frame, "", loadingTextColor()) {}

EGORefreshTableFooterView::EGORefreshTableFooterView(const kit::Rect& frame, const std::string&, kit::Color textColor)
    : kit::View(frame) {
    autoresizingMask = kit::AutoresizingFlexibleWidth;

    statusLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 20, frame.size.width, 20});
    statusLabel_->autoresizingMask = kit::AutoresizingFlexibleWidth;
    statusLabel_->font = kit::Font::boldSystem(13);
    statusLabel_->textColor = textColor;
    statusLabel_->shadowColor = kit::Color::white(0.9f, 1.0f);
    statusLabel_->shadowOffset = {0, 1};
    statusLabel_->backgroundColor = kit::Color::clear();
    statusLabel_->textAlignment = kit::TextAlignment::Center;
    addSubview(statusLabel_);

    kovraImageView_ = std::make_shared<kit::ImageView>(kit::Rect{0, 10, 40, 40});
    kovraImageView_->image = Context::current().image("loadingView0Image");
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "loadingView%dImage", i);
        if (auto image = Context::current().image(name)) kovraImageView_->animationImages.push_back(image);
    }
    kovraImageView_->animationDuration = 1.2;
    addSubview(kovraImageView_);
    setState(Normal);
}

void EGORefreshTableFooterView::setState(int state) {
    switch (state) {
    case Pulling:
        statusLabel_->text = kPullText;
        kovraImageView_->image = Context::current().image("loadingView0Image");
        break;
    case Normal:
        statusLabel_->text = kPullText;
        kovraImageView_->stopAnimating();
        break;
    case Loading:
        statusLabel_->text = Context::current().text("isLoading");
        kovraImageView_->startAnimating();
        break;
    default:
        return;
    }
    resetStatueLabelAndKOvraImageViewFrame();
    state_ = state;
}

void EGORefreshTableFooterView::setNetErrorStatusWithText(const std::string& text) {
    statusLabel_->text = text;
    if (kovraImageView_->isAnimating()) kovraImageView_->stopAnimating();
    kovraImageView_->image = Context::current().image("loadingFailImage");
    resetStatueLabelAndKOvraImageViewFrame();
}

void EGORefreshTableFooterView::resetStatueLabelAndKOvraImageViewFrame() {
    statusLabel_->sizeToFit();
    kit::Rect label = statusLabel_->frame();
    kit::Rect image = kovraImageView_->frame();
    float x0 = (Context::current().screenWidth() - label.size.width - 8 - image.size.width) / 2;
    kovraImageView_->setFrame({x0, image.origin.y, image.size.width, image.size.height});
    statusLabel_->setFrame({x0 + image.size.width + 8, label.origin.y, label.size.width, label.size.height});
}

bool EGORefreshTableFooterView::delegateIsLoading() {
    auto d = delegate.lock();
    return d ? d->egoRefreshTableDataSourceIsLoading(*this) : false;
}

void EGORefreshTableFooterView::egoRefreshScrollViewDidScroll(kit::ScrollView& s) {
    if (state_ == Loading) {
        s.setContentInset({0, 0, kTriggerDistance, 0});
        return;
    }
    if (!s.isDragging()) return;
    bool loading = delegateIsLoading();
    float bottom = bottomEdge(s), limit = threshold(s);
    if (state_ == Pulling && bottom < limit && s.contentOffset().y > 0 && !loading)
        setState(Normal);
    else if (state_ == Normal && bottom > limit && !loading)
        setState(Pulling);
    if (s.contentInset().top != 0) s.setContentInset({});
}

void EGORefreshTableFooterView::egoRefreshScrollViewDidEndDragging(kit::ScrollView& s) {
    bool loading = delegateIsLoading();
    if (bottomEdge(s) <= threshold(s) || loading) return;
    if (auto d = delegate.lock()) d->egoRefreshTableDidTriggerRefresh(1);
    setState(Loading);
    kit::Animator::animate(0.2, [&] { s.setContentInset({0, 0, kTriggerDistance, 0}, true); });
}

void EGORefreshTableFooterView::egoRefreshScrollViewDataSourceDidFinishedLoading(kit::ScrollView& s) {
    kit::Animator::animate(0.3, [&] { s.setContentInset({}, true); });
    setState(Normal);
}
