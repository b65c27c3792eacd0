/*
 * Builds a vertical single-choice list, one row per title: a 24-point radio button with a wrapping
 * label beside it. Rows are spaced by a gap, and the view's frame height is set to fit them. A tap
 * goes from buttonTapped to radioButtonClicked, which stores the row's tag, disables only the
 * tapped button and then tells the weak delegate.
 */
#include "feedback/screens/errors/radio_title_view.h"

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"

std::shared_ptr<RadioTitleView> RadioTitleView::create(const kit::Rect& frame,
                                                       std::weak_ptr<RadioTitleViewDelegate> delegate, int defaultTag,
                                                       const std::vector<std::string>& radioTitleArray) {
    auto view = std::make_shared<RadioTitleView>(frame);
    view->delegate_ = std::move(delegate);
    view->radioButtonTag_ = defaultTag;
    Context& context = Context::current();
    SkinConfigManage* skin = context.skin().get();
    // Without a skin, titles are black.
    const kit::Color titleColor = skin ? skin->titleFontColor() : kit::Color::black();
    const float labelWidth = context.screenWidth() - 42;
    float y = 0;
    // Row i starts at i × 32; three titles give 24 × 3 + 8 × 2 = 88 points. The height counts row
    // heights and gaps only, not each label's fitted height.
    for (size_t i = 0; i < radioTitleArray.size(); ++i) {
        if (i > 0) y += kRowGap;
        auto button = kit::Button::create(kit::ButtonType::Custom, {0, y, kRowHeight, kRowHeight});
        button->tag = static_cast<int>(i);
        button->setImage(context.image("radioButtonSelectedImage"), kit::ControlStateDisabled);
        button->setImage(context.image("radioButtonImage"), kit::ControlStateNormal);
        button->setImage(context.image("radioButtonImage"), kit::ControlStateHighlighted);
        button->addTarget(view, &RadioTitleView::buttonTapped, kit::ControlEventTouchUpInside);
        // The default row starts disabled, which shows it as selected; a default of -1 leaves
        // every button enabled.
        button->setEnabled(static_cast<int>(i) != defaultTag);
        view->addSubview(button);
        view->radioButtonArray_.push_back(button);

        auto label = std::make_shared<kit::Label>(kit::Rect{32, y + 3, labelWidth, 0});
        label->numberOfLines = 0;
        label->font = kit::Font::system(15);
        label->textColor = titleColor;
        label->text = radioTitleArray[i];
        const kit::Size fitted = label->sizeThatFits({labelWidth, 1000});
        label->setFrame({32, y + 3, labelWidth, fitted.height});
        view->addSubview(label);
        y += kRowHeight;
    }
    view->setFrame({frame.origin.x, frame.origin.y, frame.size.width, y});
    return view;
}

void RadioTitleView::buttonTapped(kit::Control& button) {
    // Controls that are not buttons are ignored.
    if (auto* tapped = dynamic_cast<kit::Button*>(&button)) radioButtonClicked(*tapped);
}

void RadioTitleView::radioButtonClicked(kit::Button& button) {
    // The tag is stored before the delegate is told, so the delegate already reads the new choice.
    radioButtonTag_ = button.tag;
    for (const auto& each : radioButtonArray_) each->setEnabled(each.get() != &button);
    if (auto delegate = delegate_.lock()) delegate->radioButtonClicked(button);
}
