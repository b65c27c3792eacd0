#include "account/screens/modify_password_view.h"

#include "account/screens/reset_password_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/waiting/loading_animation_view.h"

std::shared_ptr<ModifyPasswordView> ModifyPasswordView::create() {
    auto screen = std::make_shared<ModifyPasswordView>();
    screen->build();
    return screen;
}

void ModifyPasswordView::build() {
    auto rule = [](const char* code) {
        return FieldRule{AccountText::passwordLooksValid,
                         [](const std::string& t) { return AccountText::cutToUnits(t, 16); }, code};
    };
    oldPasswordTextField_ = addField(1, "intputOldPassword", true, false, rule("MRA"));
    passwordNewTextField_ = addField(0, "inputNewPasswordHint", true, false, rule("MRB"));
    confirmPasswordNewTextField_ = addField(0, "inputNewConfirmPasswordTip", true, false, rule("MRC"));
    auto self = this->self<ModifyPasswordView>();
    modifyPasswordRequest_ = std::make_shared<ModifyPasswordRequest>(
        self, requestAction(self, &ModifyPasswordView::modifyPasswordRequestFinishedAction));
    alertView_ = makeSuccessAlert("successToModifyPwd");
    setEnableSwipeRightReturn(false);
}

void ModifyPasswordView::viewDidLoad() {
    AccountFormScreen::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("modifyPasswordTitle"));
    setRightButtonItemWithTick();
    addBgImageView("findBgImage");
    auto root = view();
    hideKeyBoardBtn_ = addHideKeyboardButton(root);
    auto box = addBox(root, {8, 8, context.screenWidth() - 16, 141});
    addDivider(*box, 48);
    addDivider(*box, 93);
    placeField(*box, oldPasswordTextField_, 3);
    placeField(*box, passwordNewTextField_, 48);
    placeField(*box, confirmPasswordNewTextField_, 93);
    forgetPasswordBtn_ = makeForgetPasswordButton(box->frame().maxY() + 11);
    root->addSubview(forgetPasswordBtn_);
    focusOnAppear(oldPasswordTextField_);
}

void ModifyPasswordView::viewDidAppear(bool animated) {
    AccountFormScreen::viewDidAppear(animated);
    Context::current().addRecord("MR");
}

void ModifyPasswordView::viewDidDisappear(bool animated) {
    AccountFormScreen::viewDidDisappear(animated);
    Context::current().addRecord("MRE");
}

void ModifyPasswordView::hideKeyBoard() {
    oldPasswordTextField_->endEditing();
    passwordNewTextField_->endEditing();
    confirmPasswordNewTextField_->endEditing();
}

void ModifyPasswordView::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("MRD");
    auto fails = [](const std::string& t) {
        return t.empty() || AccountText::length(t) < 6 || !AuxiliaryFunc::isRightPasswordFormat(t);
    };
    bool failed = false;
    for (const auto& field : {oldPasswordTextField_, passwordNewTextField_, confirmPasswordNewTextField_}) {
        if (!fails(field->text())) continue;
        force(field);
        failed = true;
    }
    const std::string& fresh = passwordNewTextField_->text();
    const std::string& again = confirmPasswordNewTextField_->text();
    if (!fails(again) && !fails(fresh) && fresh != again) {
        force(passwordNewTextField_, context.text("isNotConfirm"));
        force(confirmPasswordNewTextField_, std::string());
        failed = true;
    }
    hideKeyBoard();
    if (failed) return;
    modifyPasswordRequest_->oldPwd = AuxiliaryFunc::sha1(oldPasswordTextField_->text());
    modifyPasswordRequest_->pwd = AuxiliaryFunc::sha1(fresh);
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
    modifyPasswordRequest_->sendRequest();
}

void ModifyPasswordView::modifyPasswordRequestFinishedAction(const std::shared_ptr<ModifyPasswordResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    auto delegate = std::static_pointer_cast<kit::AlertViewDelegate>(selfPtr());
    if (!result) {
        AuxiliaryFunc::popAlertViewWithResponseCode(0, delegate, context.text("netError"));
        return;
    }
    const int code = result->responseCode();
    if (code == 200) {
        std::weak_ptr<ModifyPasswordView> weak = self<ModifyPasswordView>();
        showSuccessAlertThen(alertView_, [weak] {
            auto screen = weak.lock();
            if (!screen) return;
            if (auto* stack = screen->navigationController()) stack->popViewController(true);
        });
        return;
    }
    const auto message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    if (code == 405)
        markWrong(oldPasswordTextField_, message);
    else
        AuxiliaryFunc::popAlertViewWithResponseCode(code, delegate, message);
}

void ModifyPasswordView::alertClosed(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    if (message == context.text("reLogIn") || message == context.text("logInAtTheSameTime"))
        AuxiliaryFunc::handleSessionInvalid(message, index, {}, {}, {}, {});
}

void ModifyPasswordView::forgetPasswordBtnClick() {
    if (auto* stack = navigationController()) stack->pushViewController(ResetPasswordView::create(), true);
}

void ModifyPasswordView::leftButtonItemClicked(kit::Control* sender) {
    modifyPasswordRequest_->cancelRequest();
    AccountFormScreen::leftButtonItemClicked(sender);
}
