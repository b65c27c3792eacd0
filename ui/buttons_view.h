// A bar of equal-width buttons described by ButtonProperty, reporting taps to an observer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/ui/view.h"

namespace kit {
class Button;
class ImageView;
}  // namespace kit

// One bar button: title, image and background image names from the skin.
class ButtonProperty {
public:
    static std::shared_ptr<ButtonProperty> buttonPropertyWithTitle(
        const std::string& title, const std::string& imageName,
        const std::string& bgButtonNormalImageName,
        const std::optional<std::string>& bgButtonPressedImageName);
    void setDiabledImageName(const std::string& name) { diabledImageName = name; }
    void setDiabledTitleColor(kit::Color color) { diabledTitleColor = color; }

    std::string title, imageName, bgButtonNormalImageName;
    std::optional<std::string> bgButtonPressedImageName;
    std::optional<std::string> diabledImageName;
    std::optional<kit::Color> diabledTitleColor;
};

class ButtonsView;

class ButtonsViewDelegate {
public:
    virtual ~ButtonsViewDelegate() = default;
    // The tapped button carries its index as tag.
    virtual void buttonsViewButtonLabelImageView(ButtonsView& view, kit::Button& button) = 0;
};

class ButtonsView : public kit::View {
public:
    static constexpr unsigned kBackgroundColor = 0x31343B;

    ButtonsView(const kit::Rect& frame, std::weak_ptr<ButtonsViewDelegate> delegate,
                std::vector<std::shared_ptr<ButtonProperty>> buttonPropertyArray,
                kit::Color titleLabelTextColor);
    std::string className() const override { return "ButtonsView"; }

    // Nothing for an index out of range; else the state, image and title colour follow it.
    void setEnabled(bool enabled, int index);
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }

private:
    std::weak_ptr<ButtonsViewDelegate> delegate_;
    std::vector<std::shared_ptr<ButtonProperty>> properties_;
    std::vector<std::shared_ptr<kit::Button>> buttons_;
    kit::Color titleColor_;
};
