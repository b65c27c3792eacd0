#include "kit/ui/controls/button_panel.h"

#include "kit/ui/base/application.h"
#include "kit/ui/base/view_controller.h"
#include "kit/ui/base/window.h"

namespace kit {

ButtonPanel::ButtonPanel(const Rect& frame) : View(frame) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->font = Font::boldSystem(17);
    titleLabel_->textAlignment = TextAlignment::Center;
    titleLabel_->numberOfLines = 0;
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->font = Font::system(15);
    messageLabel_->textAlignment = TextAlignment::Center;
    messageLabel_->numberOfLines = 0;
    addSubview(titleLabel_);
    addSubview(messageLabel_);
}

void ButtonPanel::setTitle(const std::string& t) { titleLabel_->text = t; }
void ButtonPanel::setMessage(const std::string& m) { messageLabel_->text = m; }

int ButtonPanel::addButtonWithTitle(const std::string& title) {
    auto b = Button::create(ButtonType::Custom);
    b->setTitle(title);
    b->setTitleColor(Color::rgb(0x007AFF));
    b->setTitleFont(Font::system(17));
    b->setBackgroundImage(nullptr);
    int index = static_cast<int>(buttons_.size());
    View* self = this;
    b->addAction(ControlEventTouchUpInside, [self, index](Control&) {
        static_cast<ButtonPanel*>(self)->tapButton(index);
    });
    buttons_.push_back(b);
    addSubview(b);
    return index;
}

std::string ButtonPanel::buttonTitleAtIndex(int index) const {
    auto* b = buttonAtIndex(index);
    return b ? b->titleForState(ControlStateNormal).value_or("") : std::string();
}

int ButtonPanel::indexOfButtonTitle(const std::string& title) const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttonTitleAtIndex(i) == title) return i;
    return -1;
}

Button* ButtonPanel::buttonAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return nullptr;
    return buttons_[static_cast<size_t>(index)].get();
}

bool ButtonPanel::present(View* host) {
    if (visible_) return false;
    if (!host) host = Application::shared().keyWindow().get();
    Size hostSize = host ? host->bounds().size : Application::shared().screenBounds().size;
    layoutPanel(hostSize);
    // The host owns the backdrop and the backdrop the panel; without a host there is nothing to
    // dim and the panel is held by the application's list of shown panels alone.
    if (host) {
        auto backdrop = std::make_shared<View>(Rect(Point{}, hostSize));
        backdrop->backgroundColor = Color::black().withAlpha(0.4f);
        backdrop->addSubview(shared_from_this());
        host->addSubview(backdrop);
        backdrop_ = backdrop;
    }
    visible_ = true;
    registerShown(true);
    return true;
}

void ButtonPanel::tapButton(int index) {
    if (!visible_) return;
    auto keep = shared_from_this();
    reportTap(index);
    dismissWithClickedButtonIndex(index, true);
}

bool ButtonPanel::dismissByEscape() {
    if (!visible_) return false;
    if (cancelButtonIndex >= 0) tapButton(cancelButtonIndex);
    return true;
}

void ButtonPanel::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) return;
    auto keep = shared_from_this();
    reportWillDismiss(index);
    visible_ = false;
    removeFromSuperview();
    if (auto backdrop = backdrop_.lock()) {
        backdrop->removeFromSuperview();
        releaseAfterCurrentEvent(backdrop);
    }
    backdrop_.reset();
    registerShown(false);
    releaseAfterCurrentEvent(keep);
    reportDidDismiss(index);
}

}  // namespace kit
