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
    recordAppearanceAs("MQ", "MQG");
    setTitle(Context::current().text("resetPasswordTitle"));
    focusOnAppear(phoneNumTextField_);
}

void ResetPasswordView::sendVerifyCodeRequest() { sendCodeRequest(*verifyCodeForResetRequest_, "MQE"); }

void ResetPasswordView::verifyCodeForResetRequestFinished(const std::shared_ptr<VerifyCodeForResetResult>& result) {
    if (!codeRequestRefused(result.get())) return;
    showCodeRefusal(result->responseCode(), {{403, phoneNumTextField_}});
}

void ResetPasswordView::sendRequest() { sendFormRequest(*resetPasswordRequest_, "MQF"); }

void ResetPasswordView::resetPasswordRequestFinished(const std::shared_ptr<ResetPasswordResult>& result) {
    if (!answerCame(result != nullptr, RefusalAlert::ok)) return;
    const int code = result->responseCode();
    if (code == 200) {
        AccountSession::logOut(result.get());
        std::weak_ptr<ResetPasswordView> weak = self<ResetPasswordView>();
        showSuccessAlertThen(alertView_, [weak] {
            if (auto screen = weak.lock()) screen->pushView();
        });
        return;
    }
    showRefusal(code, {{402, verifyCodeTextField_}, {403, phoneNumTextField_}}, RefusalAlert::ok);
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
