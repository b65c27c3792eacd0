// The base of screens whose navigation bar is one search field: no back button, the field in
// the title position and a cancel-style button at the right that leaves the screen.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/controls/text_field.h"
#include "ui/base/base_view_controller.h"

class TextFieldInputController : public BaseViewController, public kit::TextFieldDelegate {
public:
    static constexpr float kFieldY = 6, kFieldHeight = 40;

    TextFieldInputController();
    std::string className() const override { return "TextFieldInputController"; }

    void viewDidLoad() override;
    // An empty left item in place of the back button.
    void setLeftButtonItem() override;
    // Records "TBH" and pops the screen.
    void rightButtonItemClicked(kit::Control* sender) override;
    // A new field in the bar, replacing the one before (its text is not carried over).
    void addTextField();

    // Hooks for the screens: every text change, the placeholder, the right button's title.
    virtual void textFieldDidChange(kit::TextField& field);
    virtual std::optional<std::string> getPlaceholder();
    virtual std::string getRightButtonTitle();

    const std::shared_ptr<kit::TextField>& textField() const { return textField_; }

protected:
    std::shared_ptr<kit::TextField> textField_;
};
