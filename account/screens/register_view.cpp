/*
 * Registers a new account from a phone number and a verification code, then logs the user in and
 * moves on. create wires two requests whose answers return to verifyCodeRequestFinished and
 * createAccountRequestFinished. A created account with a session id is logged in, the success
 * alert is shown, and pushView then rearranges the navigation stack. A number refused with code
 * 400 is kept in registerNum, so that going back hands it to the login screen beneath.
 */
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

// Each request calls back into the screen through requestAction; the success alert is made once
// here and reused whenever registration succeeds.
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
    recordAppearanceAs("MM", "MMG");
    setTitle(Context::current().text("registerTitle"));
    focusOnAppear(phoneNumTextField_);
}

void RegisterView::sendVerifyCodeRequest() { sendCodeRequest(*verifyCodeRequest_, "MME"); }

void RegisterView::verifyCodeRequestFinished(const std::shared_ptr<VerifyCodeResult>& result) {
    // Any answer clears a number kept from an earlier refusal; only a refusal with code 400 sets
    // it again below.
    if (result) registerNum.reset();
    if (!codeRequestRefused(result.get())) return;
    const int code = result->responseCode();
    // A number already registered goes back to the login screen with the user.
    if (code == 400) registerNum = phoneNumTextField_->text();
    showCodeRefusal(code, {{400, phoneNumTextField_}, {503, verifyCodeTextField_}});
}

void RegisterView::sendRequest() { sendFormRequest(*createAccountRequest_, "MMF"); }

void RegisterView::createAccountRequestFinished(const std::shared_ptr<CreateAccountResult>& result) {
    if (!answerCame(result != nullptr, RefusalAlert::ok)) return;
    const int code = result->responseCode();
    // Only a 200 that carries a session id logs in. The push waits for the success alert and goes
    // through a weak pointer, so a screen already gone does nothing.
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
        showOkAlert(Context::current().text("dataGetError"));
        return;
    }
    showRefusal(code, {{400, phoneNumTextField_}, {402, verifyCodeTextField_}}, RefusalAlert::ok);
}

void RegisterView::pushView() {
    // keep holds this screen alive while it is popped off the stack below.
    auto keep = shared_from_this();
    kit::NavigationController* stack = navigationController();
    if (!stack) stack = AuxiliaryFunc::mainNavigationController().get();
    if (!stack) return;
    const auto screens = stack->viewControllers();
    // Pops to the screen under this one, or one further when that is the login screen and more
    // lies beneath: [home, login, register] pops to home, while [login, register] pops to login.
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
    // The nickname screen is pushed last, on top of the user centre or whatever the pop left.
    auto nick = NiChengView::create(true);
    nick->hidesBottomBarWhenPushed = true;
    stack->pushViewController(nick, true);
}

void RegisterView::leftButtonItemClicked(kit::Control* sender) {
    // A number kept from a 400 refusal is handed to the login screen directly beneath before
    // leaving.
    if (registerNum && !registerNum->empty()) {
        if (auto* stack = navigationController(); stack && stack->viewControllers().size() > 1) {
            const auto& screens = stack->viewControllers();
            if (auto login = std::dynamic_pointer_cast<UserLoginViewController>(screens[screens.size() - 2]))
                login->setPhoneNum(*registerNum);
        }
    }
    // Both requests are cancelled so that no answer comes back after the screen leaves.
    verifyCodeRequest_->cancelRequest();
    createAccountRequest_->cancelRequest();
    VerifyCodeView::leftButtonItemClicked(sender);
}
