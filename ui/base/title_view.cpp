#include "ui/base/title_view.h"

#include "kit/ui/base/animator.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

namespace {

std::shared_ptr<kit::Label> titleLabel(const kit::Rect& frame, float size) {
    auto label = std::make_shared<kit::Label>(frame);
    label->textColor = kit::Color::rgb(0xFF9000);
    label->font = kit::Font::boldSystem(size);
    label->backgroundColor = kit::Color::clear();
    return label;
}

}  // namespace

TitleView::TitleView(const kit::Rect& frame)
    : kit::View(frame), mainLabel_(titleLabel(frame, 18)), subLabel_(titleLabel(frame, 13)) {
    addSubview(mainLabel_);
    addSubview(subLabel_);
}

void TitleView::setUp(std::optional<std::string> title) {
    mainStr_ = Context::current().text("resultList");
    setTitleViewWithSubStr(std::nullopt, false);
    // A given title shows from the next layout on.
    if (title) mainStr_ = std::move(*title);
}

void TitleView::setTitleViewWithSubStr(const std::optional<std::string>& subStr, bool animation) {
    mainLabel_->text = mainStr_;
    mainLabel_->sizeToFit();
    kit::Rect main = mainLabel_->frame();
    main.origin.y = (kBarHeight - main.size.height) / 2;
    float total = main.size.width;
    subLabel_->text = subStr.value_or(std::string());
    kit::Rect sub = subLabel_->frame();
    if (subStr) {
        subLabel_->sizeToFit();
        sub = subLabel_->frame();
        sub.origin.x = main.origin.x + main.size.width;
        sub.origin.y = (kBarHeight - sub.size.height) / 2 + 2;
        total += sub.size.width;
    }
    main.origin.x = (bounds().size.width - total) / 2;
    sub.origin.x = main.origin.x + main.size.width;
    auto apply = [this, main, sub] {
        mainLabel_->setFrame(main);
        subLabel_->setFrame(sub);
    };
    if (animation)
        kit::Animator::animate(kAnimationSeconds, apply);
    else
        apply();
}
