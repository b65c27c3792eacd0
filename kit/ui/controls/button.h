// A push button with per-state title, title colour, background image and image.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/control.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

namespace kit {

enum class ButtonType { Custom, RoundedRect };

// The title label, image view and background image view are subviews (background at the back),
// refreshed at once whenever the state or a per-state value changes.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = Rect());
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const Rect& frame = Rect()) {
        return std::make_shared<Button>(type, frame);
    }
    std::string className() const override { return "Button"; }
    std::string describe() const override;
    ButtonType buttonType() const { return type_; }

    void setTitle(const std::string& title, unsigned state = ControlStateNormal);
    void setTitleColor(Color color, unsigned state = ControlStateNormal);
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    // The value stored for exactly this state (no fallback).
    std::optional<std::string> titleForState(unsigned state) const;
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;
    std::shared_ptr<Image> imageForState(unsigned state) const;

    // What the current state shows: its own value, else the selected one, else the normal one.
    std::string currentTitle() const;
    Color currentTitleColor() const;
    std::shared_ptr<Image> currentBackgroundImage() const;
    std::shared_ptr<Image> currentImage() const;

    void setTitleFont(const Font& font);
    const Font& titleFont() const { return titleLabel_->font; }
    void setContentEdgeInsets(EdgeInsets insets);
    void setTitleEdgeInsets(EdgeInsets insets);
    void setImageEdgeInsets(EdgeInsets insets);
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);

    Label* titleLabel() const { return titleLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }
    ImageView* backgroundView() const { return backgroundView_.get(); }

    Size sizeThatFits(Size size) const override;
    void refresh();  // re-applies the current state's look and the layout of the parts

protected:
    void stateChanged() override { refresh(); }
    void boundsSizeChanged(Size oldSize) override;

private:
    template <typename V>
    const V* lookup(const std::map<unsigned, V>& m) const;

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
};

}  // namespace kit
