#include "ui/base/custom_navigation_bar_button.h"

#include "context/image_often_used.h"
#include "context/skin_config_manage.h"
#include "kit/base/utf16.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

namespace {

ImageOftenUsed* images() {
    return Context::current().imageOftenUsed().get();
}

constexpr kit::Color kTitleOrange = kit::Color::rgb(0xFF9000);

}  // namespace

std::shared_ptr<kit::Button> CustomNavigationBarButton::leftBarButton() {
    ImageOftenUsed* often = images();
    std::shared_ptr<kit::Image> normal = often ? often->returnImage : nullptr;
    kit::Size size = normal ? normal->size() : kit::Size{};
    auto button = kit::Button::create(kit::ButtonType::Custom, {0, 0, size.width, size.height});
    button->setBackgroundImage(normal);
    if (often) button->setBackgroundImage(often->returnPressImage, kit::ControlStateHighlighted);
    button->setTitleFont(kit::Font::boldSystem(kTitleFontSize));
    return button;
}

std::shared_ptr<kit::Button> CustomNavigationBarButton::rightBarButtonWithTitle(
    const std::optional<std::string>& title) {
    if (!title) return nullptr;
    ImageOftenUsed* often = images();
    auto button = kit::Button::create(kit::ButtonType::Custom);
    button->setTitle(*title);
    button->setTitleFont(kit::Font::boldSystem(14));
    if (SkinConfigManage* skin = Context::current().skin().get())
        button->setTitleColor(skin->disableColor(), kit::ControlStateDisabled);
    if (kit::utf16Length(*title) >= 3) {
        button->setFrame({0, 0, 77, 45});
        if (often) button->setBackgroundImage(often->right4WordsButtonImage);
        button->setTitleColor(kTitleOrange);
    } else if (*title == Context::current().text("map")) {
        button->setFrame({0, 0, 36, 36});
        button->setTitle(" ");
        if (often) button->setBackgroundImage(often->right4WordsMapButtonImage);
    } else {
        button->setFrame({0, 0, 55, 45});
        if (often) button->setBackgroundImage(often->right2WordsButtonImage);
        button->setTitleColor(kTitleOrange);
    }
    // A long title (a vendor's name before its service line) is set smaller rather than cut.
    if (*title != Context::current().text("map")) {
        kit::Label measure;
        measure.text = *title;
        const float room = button->frame().size.width - 2 * kTitleMargin;
        for (float size = kTitleFontSize; size >= kMinTitleFontSize; --size) {
            measure.font = kit::Font::boldSystem(size);
            button->setTitleFont(measure.font);
            if (measure.sizeThatFits({1e6f, 1e6f}).width <= room) break;
        }
    }
    // The touch area is taller than the bar's plates and neighbours overlap theirs by a few
    // points: the plate is drawn at its own size in the middle, so two plates stand apart.
    kit::ImageView* plate = button->backgroundView();
    auto art = button->backgroundImageForState(kit::ControlStateNormal);
    if (plate && art && art->size().width <= button->frame().size.width &&
        art->size().height <= button->frame().size.height)
        plate->contentMode = kit::ContentMode::Center;
    return button;
}
