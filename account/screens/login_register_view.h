// The prompt between a review written without login and the login or registration screen:
// either brings the user back to the review once logged in.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/base/base_view_controller.h"

namespace kit {
class Button;
class ImageView;
}  // namespace kit

class LoginRegisterView : public BaseViewController {
public:
    static constexpr float kPanelHeight = 136, kButtonY = 144, kButtonWidth = 150, kButtonHeight = 38;

    std::string className() const override { return "LoginRegisterView"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void registerBtnClicked();
    void loginBtnClicked();
    // The login screen went and the nickname screen comes: this prompt goes too.
    void nickViewAction();
    // Back to the screen below the prompt; animated after a login (an empty text), not after a
    // registration (nothing).
    void loginViewAction(const std::optional<std::string>& argument);

    std::shared_ptr<kit::Button> registerButton, loginButton;
    std::shared_ptr<kit::ImageView> pictureView;
};
