// A text field that marks invalid content: red border, a red tip label or a red cross.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/inputs/custom_text_field.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class TextField_Tip : public CustomTextField {
public:
    static constexpr float kTipHeight = 20;

    // Position 1 puts the tip inside the field's bottom edge, any other value just above it.
    // Made through create so that the field can send itself its edit actions.
    static std::shared_ptr<TextField_Tip> create(const kit::Rect& frame, int tipLabelPos = 0);
    explicit TextField_Tip(const kit::Rect& frame);
    ~TextField_Tip() override;
    std::string className() const override { return "TextField_Tip"; }

    bool showRedBorderFlag = true;
    bool showRedCrossFlag = true;
    int tipLabelPos = 0;
    const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<kit::ImageView>& crossView() const { return cross_; }

    // Resigns while editing (which validates through the delegate object), else validates;
    // YES when not editing.
    bool endEditing(bool force = false);
    // Runs the delegate object's validation for this field; nothing with another delegate.
    void setState();
    // Hides the tip for no text, else shows it right-aligned and 20 points high.
    void setTipLabelHiddenWithText(const std::optional<std::string>& text);
    // Every edit reaches the delegate object's screen.
    void textFieldDidChange(kit::Control& sender);

private:
    void initializeProperties(int tipLabelPos);
    std::shared_ptr<kit::Label> tipLabel_;
    std::shared_ptr<kit::ImageView> cross_;
};
