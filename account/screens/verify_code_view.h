// The form that proves a phone number with an SMS code before a password is set: registration
// and password reset fill its three hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/requests/account_manage_request.h"
#include "account/screens/account_form.h"
#include "account/screens/verify_code_lock.h"
#include "kit/ui/containers/scroll_view.h"

class VerifyCodeView : public AccountFormScreen {
public:
    VerifyCodeView();
    std::string className() const override { return "VerifyCodeView"; }

    void viewDidLoad() override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void getVerifyCodeBtnClick();
    void hideKeyBoard() override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate) override;

    // Ends the lock at once with the title.
    void setGetVerifyCodeBtnEnable(const std::string& title) { lock_->setGetVerifyCodeBtnEnable(title); }
    // Dismisses the success alert and calls pushView.
    void dismissAlertView();

    const std::shared_ptr<TextField_Tip>& phoneNumTextField() const { return phoneNumTextField_; }
    const std::shared_ptr<TextField_Tip>& verifyCodeTextField() const { return verifyCodeTextField_; }
    const std::shared_ptr<TextField_Tip>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<TextField_Tip>& passwordConfirmTextField() const { return passwordConfirmTextField_; }
    const VerifyCodeLock& codeLock() const { return *lock_; }
    const std::shared_ptr<kit::View>& coverView() const { return coverView_; }
    const std::shared_ptr<kit::ScrollView>& scrollBgView() const { return scrollBgView_; }

protected:
    // Sends the code request (the lock has started).
    virtual void sendVerifyCodeRequest() {}
    // Sends the main request (the form passed its checks).
    virtual void sendRequest() {}
    // After the success alert.
    virtual void pushView() {}
    void alertClosed(kit::AlertView& alert, int index) override;

    // The flow registration and reset share. The code request for the number typed, recorded
    // as `code`, under the waiting cover.
    void sendCodeRequest(VerifyCodeRequest& request, const char* code);
    // The cover goes and the tick comes back; no answer ("netError") and a sent code are told
    // here. True when the answer is a refusal, which the screen then shows (showCodeRefusal).
    bool codeRequestRefused(const VerifyCodeResult* result);
    // The refusal's text under the field named for its code, else in an alert; the code button
    // offers to send again.
    void showCodeRefusal(int code, std::initializer_list<std::pair<int, std::shared_ptr<TextField_Tip>>> fieldsByCode);
    // The form's own request with the number, the code and the password's digest, recorded as
    // `code`, under the modal loading view.
    template <class Request>
    void sendFormRequest(Request& request, const char* code) {
        request.tel = phoneNumTextField_->text();
        request.vc = verifyCodeTextField_->text();
        request.pwd = passwordDigest();
        sendAndWait(request, code);
    }

    // Builds the fields; subclasses call it from their create.
    void build(const std::string& codeKeyPrefix);

    std::shared_ptr<TextField_Tip> phoneNumTextField_, verifyCodeTextField_, passwordTextField_,
        passwordConfirmTextField_;
    std::unique_ptr<VerifyCodeLock> lock_;
    std::shared_ptr<kit::View> coverView_;
    std::shared_ptr<kit::ScrollView> scrollBgView_;
    std::shared_ptr<kit::AlertView> alertView_;
    float scrollViewContentSizeH = 0;

private:
    std::optional<std::string> passwordDigest() const;
    void sendAndWait(BaseRequest& request, const char* code);

    std::shared_ptr<kit::Button> hideKeyBoardBtn_;
};
