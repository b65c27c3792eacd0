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
    recordAppearanceAs("MR", "MRE");
    auto box = layOutThreeFieldForm("modifyPasswordTitle",
                                    {oldPasswordTextField_, passwordNewTextField_, confirmPasswordNewTextField_});
    forgetPasswordBtn_ = makeForgetPasswordButton(box->frame().maxY() + 11);
    view()->addSubview(forgetPasswordBtn_);
    focusOnAppear(oldPasswordTextField_);
}

void ModifyPasswordView::hideKeyBoard() {
    endEditing({oldPasswordTextField_, passwordNewTextField_, confirmPasswordNewTextField_});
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
    if (!answerCame(result != nullptr, RefusalAlert::forCode)) return;
    const int code = result->responseCode();
    if (code == 200)
        showSuccessAlertThenPop(alertView_);
    else
        showRefusal(code, {{405, oldPasswordTextField_}}, RefusalAlert::forCode);
}

void ModifyPasswordView::alertClosed(kit::AlertView& alert, int index) { sessionAlertClosed(alert, index); }

void ModifyPasswordView::forgetPasswordBtnClick() {
    if (auto* stack = navigationController()) stack->pushViewController(ResetPasswordView::create(), true);
}

void ModifyPasswordView::leftButtonItemClicked(kit::Control* sender) {
    modifyPasswordRequest_->cancelRequest();
    AccountFormScreen::leftButtonItemClicked(sender);
}
