// Password reset: a reset code by SMS, then the new password; the user is logged out after it.
#pragma once

#include "account/requests/account_manage_request.h"
#include "account/screens/verify_code_view.h"

class ResetPasswordView : public VerifyCodeView {
public:
    static std::shared_ptr<ResetPasswordView> create();
    ~ResetPasswordView() override;
    std::string className() const override { return "ResetPasswordView"; }

    void viewDidLoad() override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    void verifyCodeForResetRequestFinished(const std::shared_ptr<VerifyCodeForResetResult>& result);
    void resetPasswordRequestFinished(const std::shared_ptr<ResetPasswordResult>& result);

protected:
    void sendVerifyCodeRequest() override;
    void sendRequest() override;
    void pushView() override;

private:
    std::shared_ptr<VerifyCodeForResetRequest> verifyCodeForResetRequest_;
    std::shared_ptr<ResetPasswordRequest> resetPasswordRequest_;
};
