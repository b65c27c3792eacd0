// The login screen: mobile number and password, with the ways to registration and to
// password reset.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/requests/account_manage_request.h"
#include "account/screens/account_form.h"

// Pushed with no caller (the More screen, the user centre, session alerts) it ends on the user
// centre; pushed for a caller with shouldPopup set it hands control back through the caller's
// actions, which run only while the caller lives.
class UserLoginViewController : public AccountFormScreen {
public:
    using Action = std::function<void()>;
    // The argument is an empty text after a login here, nothing after a registration.
    using LoginAction = std::function<void(const std::optional<std::string>&)>;

    static std::shared_ptr<UserLoginViewController> create(std::weak_ptr<void> delegate = {},
                                                           Action nickViewAction = {},
                                                           LoginAction loginViewAction = {});
    UserLoginViewController(std::weak_ptr<void> delegate, Action nickViewAction, LoginAction loginViewAction);
    ~UserLoginViewController() override;
    std::string className() const override { return "UserLoginViewController"; }

    void setShouldPopup(bool popup) { shouldPopup = popup; }
    // The registration screen hands back a number that is already registered.
    void setPhoneNum(const std::string& number);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void loginBtnClicked();
    void registerButtonClicked();
    void forgetPasswordBtnClick() override;
    void hideKeyBoard() override;
    void loginRequestFinished(const std::shared_ptr<LogInResult>& result);

    // Pops to the screen just below the top one, without animation, when there are two or more.
    kit::NavigationController* popSelf();

    std::weak_ptr<void> delegate;
    Action nickViewAction;
    LoginAction loginViewAction;
    bool shouldPopup = false;

    const std::shared_ptr<TextField_Tip>& phoneNumTextField() const { return phoneNumTextField_; }
    const std::shared_ptr<TextField_Tip>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<kit::Button>& registerButton() const { return registerButton_; }
    const std::shared_ptr<kit::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<kit::Button>& forgetPasswordBtn() const { return forgetPasswordBtn_; }
    const std::shared_ptr<LogInRequest>& request() const { return request_; }

private:
    void build();

    std::shared_ptr<TextField_Tip> phoneNumTextField_, passwordTextField_;
    std::shared_ptr<kit::Button> registerButton_, loginButton_, forgetPasswordBtn_, hideKeyBoardBtn_;
    std::shared_ptr<LogInRequest> request_;
};
