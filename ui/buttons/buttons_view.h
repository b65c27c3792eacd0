// A row of equal-width image-and-caption buttons made from ButtonProperty records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/ui/base/view.h"
#include "ui/labels/label_img_view.h"

// What one button of a row shows: caption, skin image names and the disabled look.
class ButtonProperty {
public:
    // The strings are taken by value and moved into the fields, so temporaries are not copied
    // twice.
    ButtonProperty(std::string title, std::string imageName, std::string bgButtonNormalImageName,
                   std::string bgButtonPressedImageName)
        : title(std::move(title)),
          imageName(std::move(imageName)),
          bgButtonNormalImageName(std::move(bgButtonNormalImageName)),
          bgButtonPressedImageName(std::move(bgButtonPressedImageName)) {}
    // Gives the shared_ptr form that ButtonsView::create and reloadViewWithIndex take.
    static std::shared_ptr<ButtonProperty> buttonPropertyWithTitle(const std::string& title,
                                                                   const std::string& imageName,
                                                                   const std::string& bgButtonNormalImageName,
                                                                   const std::string& bgButtonPressedImageName) {
        return std::make_shared<ButtonProperty>(title, imageName, bgButtonNormalImageName, bgButtonPressedImageName);
    }
    void setDiabledImageName(const std::string& name) { diabledImageName = name; }
    void setDiabledTitleColor(const kit::Color& color) { diabledTitleColor = color; }

    std::string title, imageName, bgButtonNormalImageName, bgButtonPressedImageName;
    // Used by setEnabled(false) in place of imageName.
    std::string diabledImageName;
    // Left unset, a disabled button keeps its current caption colour.
    std::optional<kit::Color> diabledTitleColor;
};

// Lets the delegate interface name the row before the class is defined.
class ButtonsView;

class ButtonsViewDelegate {
public:
    virtual ~ButtonsViewDelegate() = default;
    // The view's tag is the button's index in the row.
    virtual void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) = 0;
};

class ButtonsView : public kit::View, public LabelImgViewDelegate {
    // A private tag type: only members can build the public constructor's argument, so rows are
    // made through create.
    struct Token {};

public:
    // A packed RGB value passed to ViewHelper::getUIColorOfRGBColor for the row background.
    static constexpr unsigned kBackgroundColor = 0x31343B;

    // An empty list gives an empty view: no background, no buttons.
    static std::shared_ptr<ButtonsView> create(const kit::Rect& frame, std::weak_ptr<ButtonsViewDelegate> delegate,
                                               const std::vector<std::shared_ptr<ButtonProperty>>& buttonPropertyArray,
                                               const kit::Color& titleLabelTextColor);
    // Sets only the frame; create fills in everything else.
    ButtonsView(Token, const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "ButtonsView"; }

    // Both ignore an index outside the row.
    void reloadViewWithIndex(int index, const std::shared_ptr<ButtonProperty>& buttonProperty);
    void setEnabled(bool enabled, int index);

    void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) override;

    // Parallel to buttonProperties: entry i of each is the same button.
    const std::vector<std::shared_ptr<LabelImgView>>& labelImgViews() const { return labelImgViewArray_; }
    const std::vector<std::shared_ptr<ButtonProperty>>& buttonProperties() const { return buttonPropertyArray_; }

private:
    static void fitCaption(LabelImgView& button);
    // Bounded by the view count; after create the property vector has the same length.
    bool validIndex(int index) const { return index >= 0 && index < int(labelImgViewArray_.size()); }

    // Held weakly so the row does not keep its delegate alive.
    std::weak_ptr<ButtonsViewDelegate> delegate_;
    std::vector<std::shared_ptr<ButtonProperty>> buttonPropertyArray_;
    std::vector<std::shared_ptr<LabelImgView>> labelImgViewArray_;
    // The enabled caption colour, restored by setEnabled(true).
    kit::Color titleLabelTextColor_;
};
