#include "account/screens/reset_password_view.h"

#include "account/records/account_session.h"
#include "account/screens/code_answers.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/waiting/loading_animation_view.h"

std::shared_ptr<ResetPasswordView> ResetPasswordView::create() {
    auto screen = std::make_shared<ResetPasswordView>();
    screen->build("MQ");
    screen->verifyCodeForResetRequest_ = std::make_shared<VerifyCodeForResetRequest>(
        screen, requestAction(screen, &ResetPasswordView::verifyCodeForResetRequestFinished));
    screen->resetPasswordRequest_ = std::make_shared<ResetPasswordRequest>(
        screen, requestAction(screen, &ResetPasswordView::resetPasswordRequestFinished));
    screen->alertView_ = screen->makeSuccessAlert("successToResetPwd");
    return screen;
}

ResetPasswordView::~ResetPasswordView() = default;

void ResetPasswordView::viewDidLoad() {
    VerifyCodeView::viewDidLoad();
    setTitle(Context::current().text("resetPasswordTitle"));
    focusOnAppear(phoneNumTextField_);
}

void ResetPasswordView::viewDidAppear(bool animated) {
    VerifyCodeView::viewDidAppear(animated);
    Context::current().addRecord("MQ");
}

void ResetPasswordView::viewDidDisappear(bool animated) {
    VerifyCodeView::viewDidDisappear(animated);
    Context::current().addRecord("MQG");
}

void ResetPasswordView::sendVerifyCodeRequest() {
    Context& context = Context::current();
    context.addRecord("MQE");
    verifyCodeForResetRequest_->tel = phoneNumTextField_->text();
    verifyCodeForResetRequest_->sendRequest();
    if (auto loading = context.loadingAnimationView()) {
        loading->showLoadingViewWithTextColor(kit::Color::whiteColor());
        coverView_->addSubview(loading->aiv());
    }
    view()->addSubview(coverView_);
}

void ResetPasswordView::verifyCodeForResetRequestFinished(const std::shared_ptr<VerifyCodeForResetResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    coverView_->removeFromSuperview();
    setRightButtonItemEnabled(true);
    const std::string resent = context.text("resent");
    if (!result) {
        showOkAlert(context.text("netError"));
        setGetVerifyCodeBtnEnable(resent);
        return;
    }
    const int code = result->responseCode();
    if (code == 200) {
        showOkAlert(CodeAnswers::sentMessage(*result));
        return;
    }
    const auto message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    if (code == 403)
        markWrong(phoneNumTextField_, message);
    else if (message)
        showOkAlert(*message);
    setGetVerifyCodeBtnEnable(resent);
}

void ResetPasswordView::sendRequest() {
    Context& context = Context::current();
    context.addRecord("MQF");
    resetPasswordRequest_->tel = phoneNumTextField_->text();
    resetPasswordRequest_->vc = verifyCodeTextField_->text();
    resetPasswordRequest_->pwd = AuxiliaryFunc::sha1(passwordTextField_->text());
    resetPasswordRequest_->sendRequest();
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
}

void ResetPasswordView::resetPasswordRequestFinished(const std::shared_ptr<ResetPasswordResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (!result) {
        showOkAlert(context.text("netError"));
        return;
    }
    const int code = result->responseCode();
    if (code == 200) {
        AccountSession::logOut(result.get());
        std::weak_ptr<ResetPasswordView> weak = self<ResetPasswordView>();
        showSuccessAlertThen(alertView_, [weak] {
            if (auto screen = weak.lock()) screen->pushView();
        });
        return;
    }
    const auto message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    if (code == 402)
        markWrong(verifyCodeTextField_, message);
    else if (code == 403)
        markWrong(phoneNumTextField_, message);
    else if (message)
        showOkAlert(*message);
}

void ResetPasswordView::pushView() {
    auto keep = shared_from_this();
    kit::NavigationController* stack = navigationController();
    if (!stack) stack = AuxiliaryFunc::mainNavigationController().get();
    if (!stack) return;
    if (AuxiliaryFunc::popViewController<UserCenterView>(stack, false)) {
        stack->pushViewController(UserLoginViewController::create(), true);
        return;
    }
    stack->popViewController(true);
}

void ResetPasswordView::leftButtonItemClicked(kit::Control* sender) {
    verifyCodeForResetRequest_->cancelRequest();
    resetPasswordRequest_->cancelRequest();
    VerifyCodeView::leftButtonItemClicked(sender);
}
