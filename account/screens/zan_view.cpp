#include "account/screens/zan_view.h"

#include <algorithm>

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/application.h"
#include "kit/gfx/text_measurer.h"

std::shared_ptr<ZanView> ZanView::create(const kit::Rect& frame, std::weak_ptr<LabelImgViewDelegate> delegate,
                                         bool hasZan, const std::string& text) {
    Context& context = Context::current();
    auto view = LabelImgView::create<ZanView>(frame, std::move(delegate), text, "",
                                              context.image(hasZan ? "redZanImage" : "grayZanImage"),
                                              kImageLeftTextRight, false, 8);
    view->setBgButtonImageName("zanBgImage", "");
    if (auto* title = view->titleLabel()) title->font = kit::Font::system(13);
    view->setContentEdgeInset({0, 8, 2, 8});
    if (hasZan) {
        view->setButtonEnabled(false);
        if (context.skin()) view->setTitleLabelTextColor(context.skin()->zanTextColor());
    }
    view->resetSelfFrame();
    return view;
}

void ZanView::resetSelfFrame() {
    kit::Label* title = titleLabel();
    if (!title) return;
    kit::Rect titleFrame = title->frame();
    // At least two digits wide, the number centred: the like buttons of a list line up one width
    // for every count under a hundred (and for "赞").
    kit::TextMeasurer& measurer = kit::Application::shared().textMeasurer();
    float fitted = std::max(measurer.width(title->text, title->font), measurer.width("00", title->font));
    title->textAlignment = kit::TextAlignment::Center;
    float change = fitted - titleFrame.size.width;
    titleFrame.size.width = fitted;
    title->setFrame(titleFrame);
    kit::Rect own = frame();
    own.size.width += change;
    setFrame(own);
}

void ZanView::setTiTleText(const std::string& text) {
    LabelImgView::setTiTleText(text);
    resetSelfFrame();
}

void ZanView::bgButtonClicked(kit::Button& button) {
    LabelImgView::bgButtonClicked(button);
    setButtonEnabled(false);
    makeAnimate();
}

void ZanView::makeAnimate() {
    auto* image = contentImageView();
    if (!image) return;
    std::weak_ptr<ZanView> weak = std::static_pointer_cast<ZanView>(shared_from_this());
    kit::Animator::animate(
        kAnimationSeconds, [image] { image->setTransform(kit::AffineTransform::scale(kGrowth, kGrowth)); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self || !self->contentImageView()) return;
            Context& context = Context::current();
            self->setContentImage(context.image("redZanImage"));
            if (context.skin()) self->setTitleLabelTextColor(context.skin()->zanTextColor());
            kit::ImageView* grown = self->contentImageView();
            kit::Animator::animate(kAnimationSeconds, [grown] { grown->setTransform(kit::AffineTransform()); });
        });
}
