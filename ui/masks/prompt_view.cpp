#include "ui/masks/prompt_view.h"

#include "context/soft_setting_config.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "context/context.h"

std::shared_ptr<PromptView> PromptView::initWithKey(const std::string& key, bool needBackgroundColor) {
    auto view = std::make_shared<PromptView>(key, needBackgroundColor);
    std::weak_ptr<kit::View> weak = view;
    view->button_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto self = std::static_pointer_cast<PromptView>(weak.lock())) self->removeFindView();
    });
    return view;
}

PromptView::PromptView(const std::string& key, bool needBackgroundColor)
    : kit::View({0, 0, Context::current().screenWidth(), Context::current().screenHeight() + 20}), key_(key) {
    backgroundColor = kit::Color::clear();
    button_ = kit::Button::create(kit::ButtonType::Custom, bounds());
    if (needBackgroundColor) {
        button_->backgroundColor = kit::Color::black();
        button_->setAlpha(0.5f);
    } else {
        button_->backgroundColor = kit::Color::clear();
    }
    addSubview(button_);
}

void PromptView::show() { Context::current().attachFullScreenView(shared_from_this()); }

std::shared_ptr<kit::ImageView> PromptView::addImageWithName(const std::string& name, kit::Point origin) {
    auto image = Context::current().image(name);
    return image ? addImageWithImage(image, origin) : nullptr;
}

std::shared_ptr<kit::ImageView> PromptView::addImageWithImage(const std::shared_ptr<kit::Image>& image,
                                                              kit::Point origin) {
    kit::Size size = image ? image->size() : kit::Size{};
    auto view = std::make_shared<kit::ImageView>(kit::Rect{origin, size});
    view->image = image;
    addSubview(view);
    return view;
}

std::shared_ptr<kit::ImageView> PromptView::addFullScreenImageWithImage(
    const std::shared_ptr<kit::Image>& image, kit::Point origin) {
    auto view = std::make_shared<kit::ImageView>(
        kit::Rect{origin, kit::Size{Context::current().screenWidth(), Context::current().screenHeight() + 20}});
    view->image = image;
    addSubview(view);
    return view;
}

void PromptView::removeFindView() {
    Context& context = Context::current();
    if (const auto& settings = context.softSettingConfig()) {
        settings->setValue(std::string("NO"), key_);
        settings->writeToFile();
    }
    auto self = std::static_pointer_cast<PromptView>(shared_from_this());
    // Out of the list now; still on screen while it fades.
    if (auto* shown = context.fullScreenViews())
        std::erase_if(*shown, [&](const std::weak_ptr<kit::View>& w) {
            auto shown = w.lock();
            return !shown || shown == self;
        });
    button_->userInteractionEnabled = false;
    kit::Animator::animate(
        kFadeSeconds, [&] { setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            if (auto delegate = self->delegate_.lock()) delegate->handlePromptViewEvent(*self);
        });
}
