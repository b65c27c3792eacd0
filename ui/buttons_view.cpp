/*
 * A ButtonsView built from plain custom buttons. skinImage reads images from the shared
 * KovraMapInit skin and gives null when the context, the skin or the key is missing. The
 * constructor stores the properties and makes one equal-width button per property. Each button is
 * tagged with its index, shows the title, image and skins, and reports taps to the weak delegate.
 * setEnabled swaps in the disabled image and caption colour where they are set.
 */
#include "ui/buttons_view.h"

#include "app/kovra_map_init.h"
#include "app/skin_config_manage.h"
#include "kit/ui/button.h"

namespace {
std::shared_ptr<kit::Image> skinImage(const std::string& key) {
    KovraMapInit* context = KovraMapInit::shared();
    // An empty key gives null without asking the skin.
    return context && context->skin() && !key.empty() ? context->skin()->getImage(key) : nullptr;
}
}  // namespace

std::shared_ptr<ButtonProperty> ButtonProperty::buttonPropertyWithTitle(
    const std::string& title, const std::string& imageName, const std::string& bgButtonNormalImageName,
    const std::optional<std::string>& bgButtonPressedImageName) {
    auto property = std::make_shared<ButtonProperty>();
    property->title = title;
    property->imageName = imageName;
    property->bgButtonNormalImageName = bgButtonNormalImageName;
    // The pressed image is optional; when it is unset the button gets no highlighted background.
    property->bgButtonPressedImageName = bgButtonPressedImageName;
    return property;
}

ButtonsView::ButtonsView(const kit::Rect& frame, std::weak_ptr<ButtonsViewDelegate> delegate,
                         std::vector<std::shared_ptr<ButtonProperty>> buttonPropertyArray,
                         kit::Color titleLabelTextColor)
    : kit::View(frame),
      delegate_(std::move(delegate)),
      properties_(std::move(buttonPropertyArray)),
      titleColor_(titleLabelTextColor) {
    // Set before the empty check, so an empty row still shows the background.
    backgroundColor = kit::Color::rgb(kBackgroundColor);
    if (properties_.empty()) return;
    // A 300-wide row with 3 properties gets 100-wide buttons at x 0, 100 and 200.
    float width = frame.size.width / properties_.size();
    for (size_t i = 0; i < properties_.size(); ++i) {
        const ButtonProperty& property = *properties_[i];
        auto button = kit::Button::create(kit::ButtonType::Custom,
                                          {width * i, 0, width, frame.size.height});
        button->tag = static_cast<int>(i);
        button->setTitle(property.title);
        button->setTitleColor(titleColor_);
        button->setImage(skinImage(property.imageName));
        button->setBackgroundImage(skinImage(property.bgButtonNormalImageName));
        if (property.bgButtonPressedImageName)
            button->setBackgroundImage(skinImage(*property.bgButtonPressedImageName),
                                       kit::ControlStateHighlighted);
        // Taps reach the delegate with the button, whose tag is its index; if the delegate is
        // gone, nothing is sent.
        button->addAction(kit::ControlEventTouchUpInside, [this](kit::Control& control) {
            if (auto d = delegate_.lock())
                d->buttonsViewButtonLabelImageView(*this, static_cast<kit::Button&>(control));
        });
        addSubview(button);
        buttons_.push_back(button);
    }
}

void ButtonsView::setEnabled(bool enabled, int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    const ButtonProperty& property = *properties_[index];
    kit::Button& button = *buttons_[index];
    button.setEnabled(enabled);
    // The disabled image is used only when one is set; otherwise a disabled button keeps its
    // normal image.
    std::string image = !enabled && property.diabledImageName ? *property.diabledImageName : property.imageName;
    button.setImage(skinImage(image));
    // Likewise, the stored colour is used unless the button is disabled and a disabled colour is
    // set.
    button.setTitleColor(!enabled && property.diabledTitleColor ? *property.diabledTitleColor : titleColor_);
}
