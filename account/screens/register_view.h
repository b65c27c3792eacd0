// Registration: a code by SMS, then the account; a new account is logged in and goes on to
// the nickname screen.
#pragma once

#include <optional>
#include <string>

#include "account/requests/account_manage_request.h"
#include "account/screens/user_login_view_controller.h"
#include "account/screens/verify_code_view.h"

class RegisterView : public VerifyCodeView {
public:
    // pushUserCenter: open the user centre after registering (YES) or hand control to the
    // caller's login action (NO).
    static std::shared_ptr<RegisterView> create(bool pushUserCenter, std::weak_ptr<void> delegate = {},
                                                UserLoginViewController::Action nickViewAction = {},
                                                UserLoginViewController::LoginAction loginViewAction = {});
    ~RegisterView() override;
    std::string className() const override { return "RegisterView"; }

    void viewDidLoad() override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    void verifyCodeRequestFinished(const std::shared_ptr<VerifyCodeResult>& result);
    void createAccountRequestFinished(const std::shared_ptr<CreateAccountResult>& result);

    bool shouldPushUserCenterView = false;
    std::weak_ptr<void> delegate;
    UserLoginViewController::Action nickViewAction;
    UserLoginViewController::LoginAction loginViewAction;
    // The number the server reported as registered, handed back to the login screen.
    std::optional<std::string> registerNum;

    const std::shared_ptr<VerifyCodeRequest>& verifyCodeRequest() const { return verifyCodeRequest_; }
    const std::shared_ptr<CreateAccountRequest>& createAccountRequest() const { return createAccountRequest_; }

protected:
    void sendVerifyCodeRequest() override;
    void sendRequest() override;
    void pushView() override;

private:
    std::shared_ptr<VerifyCodeRequest> verifyCodeRequest_;
    std::shared_ptr<CreateAccountRequest> createAccountRequest_;
};
