// Moving the account to a new mobile number: the new number, the current password and a code
// sent to the new number.
#pragma once

#include <memory>
#include <string>

#include "account/requests/account_manage_request.h"
#include "account/screens/account_form.h"
#include "account/screens/verify_code_lock.h"

class ChangePhoneNumView : public AccountFormScreen {
public:
    static std::shared_ptr<ChangePhoneNumView> create();
    ChangePhoneNumView();
    ~ChangePhoneNumView() override;
    std::string className() const override { return "ChangePhoneNumView"; }

    void viewDidLoad() override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void getVerifyCodeBtnClick();
    void forgetPasswordBtnClick() override;
    void hideKeyBoard() override;

    void verifyCodeRequestFinished(const std::shared_ptr<VerifyCodeResult>& result);
    void modifyPhoneNumRequestFinished(const std::shared_ptr<ModifyPhoneNumResult>& result);
    void setGetVerifyCodeBtnEnable(const std::string& title) { lock_->setGetVerifyCodeBtnEnable(title); }

    const std::shared_ptr<TextField_Tip>& phoneNumTextField() const { return phoneNumTextField_; }
    const std::shared_ptr<TextField_Tip>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<TextField_Tip>& verifyCodeTextField() const { return verifyCodeTextField_; }
    const VerifyCodeLock& codeLock() const { return *lock_; }

protected:
    void alertClosed(kit::AlertView& alert, int index) override;

private:
    void build();

    std::shared_ptr<TextField_Tip> phoneNumTextField_, passwordTextField_, verifyCodeTextField_;
    std::unique_ptr<VerifyCodeLock> lock_;
    std::shared_ptr<kit::Button> forgetPasswordBtn_;
    std::shared_ptr<kit::AlertView> alertView_;
    std::shared_ptr<VerifyCodeRequest> verifyCodeRequest_;
    std::shared_ptr<ModifyPhoneNumRequest> modifyPhoneNumRequest_;
    // The number being moved to, kept for the settings once the change succeeds.
    std::string newNumber_;
};
