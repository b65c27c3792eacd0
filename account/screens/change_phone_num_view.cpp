/*
 * Runs the screen where the user changes their phone number, with fields for the old password, the
 * new number and a verification code. Asking for a code first checks the number, then starts the
 * code-button lock and sends a code request. Submitting checks all three fields and sends the new
 * number, the code and a SHA-1 hash of the password. Each request reports back through its own
 * finished method, which marks fields or shows alerts by response code. A successful change saves
 * the new number to the session and leaves the screen after a success alert.
 */
#include "account/screens/change_phone_num_view.h"

#include "account/records/account_session.h"
#include "account/screens/code_answers.h"
#include "account/screens/reset_password_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/waiting/loading_animation_view.h"

std::shared_ptr<ChangePhoneNumView> ChangePhoneNumView::create() {
    // build runs after make_shared because it hands a shared pointer to the screen to the code
    // button and both requests.
    auto screen = std::make_shared<ChangePhoneNumView>();
    screen->build();
    return screen;
}

ChangePhoneNumView::ChangePhoneNumView()
    : lock_(std::make_unique<VerifyCodeLock>(kit::Font::system(12), kit::Color::black())) {}

ChangePhoneNumView::~ChangePhoneNumView() = default;

void ChangePhoneNumView::build() {
    // The password is cut to 16 units; the number and the code keep digits only, up to 11 and 4;
    // the code field has no validity check of its own.
    passwordTextField_ = addField(0, "intputOldPassword", true, false,
                                  {AccountText::passwordLooksValid,
                                   [](const std::string& t) { return AccountText::cutToUnits(t, 16); }, "MOC"});
    phoneNumTextField_ = addField(1, "inputNewPhoneNumHint", false, true,
                                  {AccountText::phoneLooksValid,
                                   [](const std::string& t) { return AccountText::digitsOnly(t, 11); }, "MOA"});
    verifyCodeTextField_ = addField(0, "inputVerifyCodeHint", false, true,
                                    {nullptr, [](const std::string& t) { return AccountText::digitsOnly(t, 4); }, "MOB"});
    auto self = this->self<ChangePhoneNumView>();
    // The lock's button becomes the code field's left view and calls getVerifyCodeBtnClick.
    lock_->button()->addTarget(self, &ChangePhoneNumView::getVerifyCodeBtnClick, kit::ControlEventTouchUpInside);
    verifyCodeTextField_->setLeftView(lock_->button(), kit::TextFieldViewMode::Always);
    verifyCodeRequest_ = std::make_shared<VerifyCodeRequest>(
        self, requestAction(self, &ChangePhoneNumView::verifyCodeRequestFinished));
    modifyPhoneNumRequest_ = std::make_shared<ModifyPhoneNumRequest>(
        self, requestAction(self, &ChangePhoneNumView::modifyPhoneNumRequestFinished));
    alertView_ = makeSuccessAlert("successToModifyPhoneNum");
    setEnableSwipeRightReturn(false);
}

void ChangePhoneNumView::viewDidLoad() {
    AccountFormScreen::viewDidLoad();
    recordAppearanceAs("MO", "MOG");
    // The fields are laid out with the number first, though they were made in another order.
    layOutThreeFieldForm("changePhoneNum", {phoneNumTextField_, passwordTextField_, verifyCodeTextField_});
    forgetPasswordBtn_ = makeForgetPasswordButton(160 - 15);
    view()->addSubview(forgetPasswordBtn_);
    focusOnAppear(phoneNumTextField_);
}

void ChangePhoneNumView::hideKeyBoard() { endEditing({phoneNumTextField_, passwordTextField_, verifyCodeTextField_}); }

void ChangePhoneNumView::getVerifyCodeBtnClick() {
    Context& context = Context::current();
    context.addRecord("MOD");
    const bool phoneWrong = AccountText::phoneIsWrong(phoneNumTextField_->text());
    // A wrong number is marked before the keyboard goes, and no request is sent.
    if (phoneWrong) force(phoneNumTextField_);
    hideKeyBoard();
    if (phoneWrong) return;
    // The lock starts before sending, and the right button stays disabled until the answer comes.
    lock_->start(shared_from_this());
    verifyCodeRequest_->tel = phoneNumTextField_->text();
    verifyCodeRequest_->sendRequest();
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
    setRightButtonItemEnabled(false);
}

void ChangePhoneNumView::verifyCodeRequestFinished(const std::shared_ptr<VerifyCodeResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    setRightButtonItemEnabled(true);
    std::optional<std::string> message;
    int code = 0;
    // A missing result is shown as a network error with code 0.
    if (!result) {
        message = context.text("netError");
    } else if (result->responseCode() == 200) {
        // On success the lock is left running and only the sent-message alert is shown.
        showOkAlert(CodeAnswers::sentMessage(*result));
        return;
    } else {
        code = result->responseCode();
        message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
        // Codes 400 and 503 are shown on the number and code fields instead of in an alert.
        if (code == 400) {
            markWrong(phoneNumTextField_, message);
            message.reset();
        } else if (code == 503) {
            markWrong(verifyCodeTextField_, message);
            message.reset();
        }
    }
    if (message)
        AuxiliaryFunc::popAlertViewWithResponseCode(code, std::static_pointer_cast<kit::AlertViewDelegate>(selfPtr()),
                                                    message);
    // Every failure frees the code button again, labelled as a resend.
    setGetVerifyCodeBtnEnable(context.text("resent"));
}

void ChangePhoneNumView::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("MOE");
    // All three checks run, so every wrong field is marked at once, not just the first.
    const bool phoneWrong = AccountText::phoneIsWrong(phoneNumTextField_->text());
    if (phoneWrong) force(phoneNumTextField_);
    const bool codeWrong = verifyCodeTextField_->text().empty();
    if (codeWrong) force(verifyCodeTextField_);
    const bool passwordWrong = AccountText::passwordIsWrong(passwordTextField_->text());
    if (passwordWrong) force(passwordTextField_);
    if (!passwordWrong && !phoneWrong && !codeWrong) {
        if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
        passwordTextField_->endEditing();
        verifyCodeTextField_->endEditing();
        phoneNumTextField_->endEditing();
        // The number is kept because the finished method saves it to the session on success.
        newNumber_ = phoneNumTextField_->text();
        modifyPhoneNumRequest_->tel = newNumber_;
        modifyPhoneNumRequest_->vc = verifyCodeTextField_->text();
        // The password is sent as its SHA-1 hash.
        modifyPhoneNumRequest_->pwd = AuxiliaryFunc::sha1(passwordTextField_->text());
        modifyPhoneNumRequest_->sendRequest();
        return;
    }
    phoneNumTextField_->endEditing();
    verifyCodeTextField_->endEditing();
    passwordTextField_->endEditing();
}

void ChangePhoneNumView::modifyPhoneNumRequestFinished(const std::shared_ptr<ModifyPhoneNumResult>& result) {
    // Goes on only when answerCame accepts; a null result reaches it as false.
    if (!answerCame(result != nullptr, RefusalAlert::forCode)) return;
    const int code = result->responseCode();
    if (code == 200) {
        // The number that now logs in is the one the login screen offers.
        AccountSession::setPhoneNumber(newNumber_);
        showSuccessAlertThenPop(alertView_);
        return;
    }
    // Refusal codes 400, 402 and 404 mark the number, code and password fields; other codes go to
    // RefusalAlert::forCode.
    showRefusal(code, {{400, phoneNumTextField_}, {402, verifyCodeTextField_}, {404, passwordTextField_}},
                RefusalAlert::forCode);
}

void ChangePhoneNumView::alertClosed(kit::AlertView& alert, int index) {
    // Alerts that sessionAlertClosed handles stop here.
    if (sessionAlertClosed(alert, index)) return;
    Context& context = Context::current();
    // Closing the send-error alert frees the code button, labelled as a resend.
    if (alert.message() == context.text("messageSendError")) setGetVerifyCodeBtnEnable(context.text("resent"));
}

void ChangePhoneNumView::forgetPasswordBtnClick() {
    Context::current().addRecord("MOF");
    // The reset screen is pushed only when this screen is in a navigation stack.
    if (auto* stack = navigationController()) stack->pushViewController(ResetPasswordView::create(), true);
}

void ChangePhoneNumView::leftButtonItemClicked(kit::Control* sender) {
    // Both requests are cancelled before the base class goes back.
    verifyCodeRequest_->cancelRequest();
    modifyPhoneNumRequest_->cancelRequest();
    AccountFormScreen::leftButtonItemClicked(sender);
}
