#include "ui/inputs/text_field_tip_delegate_object.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "ui/inputs/text_field_tip.h"
#include "context/context.h"

namespace {

kit::Color errorRed() {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? skin->errorTipRedColor() : kit::Color::rgb(0xFF5454);
}

void setCross(kit::TextField& field, std::shared_ptr<kit::Image> image) {
    if (auto cross = std::dynamic_pointer_cast<kit::ImageView>(field.rightView())) {
        cross->image = std::move(image);
        cross->setNeedsDisplay();
    }
}

void setTip(kit::TextField& field, const std::optional<std::string>& text) {
    if (auto* tip = dynamic_cast<TextField_Tip*>(&field)) tip->setTipLabelHiddenWithText(text);
}

}  // namespace

void TextFieldTipDelegateObject::setState(kit::TextField& field) {
    auto screen = delegate.lock();
    if (!screen) return;
    std::optional<bool> valid = screen->textFieldTextIsValidate(field);
    if (!valid) return;
    field.rightViewMode = kit::TextFieldViewMode::UnlessEditing;
    if (*valid) {
        field.layer.borderColor = kit::Color::clear();
        setTip(field, std::nullopt);
        setCross(field, nullptr);
    } else {
        auto* tip = dynamic_cast<TextField_Tip*>(&field);
        if (!tip || tip->showRedBorderFlag) field.layer.borderColor = errorRed();
        std::optional<std::string> message = screen->getTipMessage(field);
        if (message) {
            setTip(field, message);
            setCross(field, nullptr);
        } else {
            bool cross = !tip || tip->showRedCrossFlag;
            setCross(field, cross ? Context::current().image("wrongTipImage") : nullptr);
        }
    }
    field.setNeedsLayout();
    field.setNeedsDisplay();
}

std::optional<bool> TextFieldTipDelegateObject::shouldBeginEditing(kit::TextField& field) {
    auto screen = delegate.lock();
    return screen ? screen->shouldBeginEditing(field).value_or(true) : true;
}

void TextFieldTipDelegateObject::didBeginEditing(kit::TextField& field) {
    field.layer.borderColor = kit::Color::clear();
    setTip(field, std::nullopt);
    field.rightViewMode = kit::TextFieldViewMode::Never;
    field.setNeedsLayout();
    if (auto screen = delegate.lock()) screen->didBeginEditing(field);
}

void TextFieldTipDelegateObject::didEndEditing(kit::TextField& field) {
    if (auto screen = delegate.lock()) screen->didEndEditing(field);
    setState(field);
}

std::optional<bool> TextFieldTipDelegateObject::shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                                                      const std::string& text) {
    auto screen = delegate.lock();
    return screen ? screen->shouldChangeCharacters(field, range, text).value_or(true) : true;
}

std::optional<bool> TextFieldTipDelegateObject::shouldReturn(kit::TextField& field) {
    auto screen = delegate.lock();
    return screen ? screen->shouldReturn(field).value_or(false) : false;
}

void TextFieldTipDelegateObject::textFieldDidChange(kit::TextField& field) {
    if (auto screen = delegate.lock()) screen->textFieldDidChange(field);
}
