// Changing the password of the logged-in user: the old one, the new one twice.
#pragma once

#include <memory>
#include <string>

#include "account/requests/account_manage_request.h"
#include "account/screens/account_form.h"

class ModifyPasswordView : public AccountFormScreen {
public:
    static std::shared_ptr<ModifyPasswordView> create();
    std::string className() const override { return "ModifyPasswordView"; }

    void viewDidLoad() override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void forgetPasswordBtnClick() override;
    void hideKeyBoard() override;
    void modifyPasswordRequestFinishedAction(const std::shared_ptr<ModifyPasswordResult>& result);

    const std::shared_ptr<TextField_Tip>& oldPasswordTextField() const { return oldPasswordTextField_; }
    const std::shared_ptr<TextField_Tip>& passwordNewTextField() const { return passwordNewTextField_; }
    const std::shared_ptr<TextField_Tip>& confirmPasswordNewTextField() const { return confirmPasswordNewTextField_; }

protected:
    void alertClosed(kit::AlertView& alert, int index) override;

private:
    void build();

    std::shared_ptr<TextField_Tip> oldPasswordTextField_, passwordNewTextField_, confirmPasswordNewTextField_;
    std::shared_ptr<kit::Button> forgetPasswordBtn_;
    std::shared_ptr<ModifyPasswordRequest> modifyPasswordRequest_;
    std::shared_ptr<kit::AlertView> alertView_;
};
