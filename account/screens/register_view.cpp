#include "account/screens/register_view.h"

#include "account/records/account_session.h"
#include "account/screens/code_answers.h"
#include "account/screens/ni_cheng_view.h"
#include "account/screens/user_center_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/label.h"
#include "ui/waiting/loading_animation_view.h"

std::shared_ptr<RegisterView> RegisterView::create(bool pushUserCenter, std::weak_ptr<void> delegate,
                                                   UserLoginViewController::Action nickViewAction,
                                                   UserLoginViewController::LoginAction loginViewAction) {
    auto screen = std::make_shared<RegisterView>();
    screen->shouldPushUserCenterView = pushUserCenter;
    screen->delegate = std::move(delegate);
    screen->nickViewAction = std::move(nickViewAction);
    screen->loginViewAction = std::move(loginViewAction);
    screen->build("MM");
    screen->verifyCodeRequest_ = std::make_shared<VerifyCodeRequest>(
        screen, requestAction(screen, &RegisterView::verifyCodeRequestFinished));
    screen->createAccountRequest_ = std::make_shared<CreateAccountRequest>(
        screen, requestAction(screen, &RegisterView::createAccountRequestFinished));
    screen->alertView_ = screen->makeSuccessAlert("successToRegister");
    return screen;
}

RegisterView::~RegisterView() = default;

void RegisterView::viewDidLoad() {
    VerifyCodeView::viewDidLoad();
    setTitle(Context::current().text("registerTitle"));
    focusOnAppear(phoneNumTextField_);
}

void RegisterView::viewDidAppear(bool animated) {
    VerifyCodeView::viewDidAppear(animated);
    Context::current().addRecord("MM");
}

void RegisterView::viewDidDisappear(bool animated) {
    VerifyCodeView::viewDidDisappear(animated);
    Context::current().addRecord("MMG");
}

void RegisterView::sendVerifyCodeRequest() {
    Context& context = Context::current();
    context.addRecord("MME");
    verifyCodeRequest_->tel = phoneNumTextField_->text();
    verifyCodeRequest_->sendRequest();
    if (auto loading = context.loadingAnimationView()) {
        loading->showLoadingViewWithTextColor(kit::Color::whiteColor());
        coverView_->addSubview(loading->aiv());
    }
    view()->addSubview(coverView_);
}

void RegisterView::verifyCodeRequestFinished(const std::shared_ptr<VerifyCodeResult>& result) {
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
    registerNum.reset();
    const int code = result->responseCode();
    if (code == 200) {
        showOkAlert(CodeAnswers::sentMessage(*result));
        return;
    }
    const auto message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    if (code == 400) {
        markWrong(phoneNumTextField_, message);
        registerNum = phoneNumTextField_->text();
    } else if (code == 503) {
        markWrong(verifyCodeTextField_, message);
    } else if (message) {
        showOkAlert(*message);
    }
    setGetVerifyCodeBtnEnable(resent);
}

void RegisterView::sendRequest() {
    Context& context = Context::current();
    context.addRecord("MMF");
    createAccountRequest_->tel = phoneNumTextField_->text();
    createAccountRequest_->vc = verifyCodeTextField_->text();
    createAccountRequest_->pwd = AuxiliaryFunc::sha1(passwordTextField_->text());
    createAccountRequest_->sendRequest();
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
}

void RegisterView::createAccountRequestFinished(const std::shared_ptr<CreateAccountResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (!result) {
        showOkAlert(context.text("netError"));
        return;
    }
    const int code = result->responseCode();
    if (code == 200 && result->sessionId) {
        AccountSession::logIn(*result, phoneNumTextField_->text());
        std::weak_ptr<RegisterView> weak = self<RegisterView>();
        showSuccessAlertThen(alertView_, [weak] {
            if (auto screen = weak.lock()) screen->pushView();
        });
        return;
    }
    if (code == 200) {
        // A success without a session logs nobody in.
        showOkAlert(context.text("dataGetError"));
        return;
    }
    const auto message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    if (code == 400)
        markWrong(phoneNumTextField_, message);
    else if (code == 402)
        markWrong(verifyCodeTextField_, message);
    else if (message)
        showOkAlert(*message);
}

void RegisterView::pushView() {
    auto keep = shared_from_this();
    kit::NavigationController* stack = navigationController();
    if (!stack) stack = AuxiliaryFunc::mainNavigationController().get();
    if (!stack) return;
    const auto screens = stack->viewControllers();
    if (screens.size() > 1) {
        size_t below = screens.size() - 2;
        if (std::dynamic_pointer_cast<UserLoginViewController>(screens[below]) && screens.size() > 2) --below;
        stack->popToViewController(screens[below].get(), false);
    }
    if (shouldPushUserCenterView) {
        auto centre = UserCenterView::create();
        centre->hidesBottomBarWhenPushed = true;
        stack->pushViewController(centre, false);
    } else if (delegate.lock() && loginViewAction) {
        loginViewAction(std::nullopt);
    }
    auto nick = NiChengView::create(true);
    nick->hidesBottomBarWhenPushed = true;
    stack->pushViewController(nick, true);
}

void RegisterView::leftButtonItemClicked(kit::Control* sender) {
    if (registerNum && !registerNum->empty()) {
        if (auto* stack = navigationController(); stack && stack->viewControllers().size() > 1) {
            const auto& screens = stack->viewControllers();
            if (auto login = std::dynamic_pointer_cast<UserLoginViewController>(screens[screens.size() - 2]))
                login->setPhoneNum(*registerNum);
        }
    }
    verifyCodeRequest_->cancelRequest();
    createAccountRequest_->cancelRequest();
    VerifyCodeView::leftButtonItemClicked(sender);
}
