/*
 * Runs the login form: a phone-number field and a password field in one bordered box, register and
 * login buttons beneath, and a centred forgotten-password button. build, run from create, makes
 * the fields and the login request; viewDidLoad lays them out. The login button checks both
 * fields, hashes the password and sends the request; loginRequestFinished then either logs the
 * session in and moves on, to the caller's action, the nickname screen or the user centre, or
 * flags a field or shows an alert. The caller's actions and weak delegate pass unchanged to the
 * registration screen.
 */
#include "account/screens/user_login_view_controller.h"

#include "account/records/user_info.h"
#include "account/records/account_session.h"
#include "account/screens/ni_cheng_view.h"
#include "account/screens/register_view.h"
#include "account/screens/reset_password_view.h"
#include "account/screens/user_center_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/waiting/loading_animation_view.h"

std::shared_ptr<UserLoginViewController> UserLoginViewController::create(std::weak_ptr<void> delegate,
                                                                         Action nickViewAction,
                                                                         LoginAction loginViewAction) {
    auto screen = std::make_shared<UserLoginViewController>(std::move(delegate), std::move(nickViewAction),
                                                            std::move(loginViewAction));
    // build takes a shared pointer to this screen for the request's callback, so it cannot run in
    // the constructor.
    screen->build();
    return screen;
}

UserLoginViewController::UserLoginViewController(std::weak_ptr<void> caller, Action nick, LoginAction login)
    : delegate(std::move(caller)), nickViewAction(std::move(nick)), loginViewAction(std::move(login)) {}

UserLoginViewController::~UserLoginViewController() {
    // Stops a login still pending when the screen is destroyed.
    if (request_) request_->cancelRequest();
}

void UserLoginViewController::build() {
    // The phone field keeps at most 11 digits and the password field is cut to 16 units.
    phoneNumTextField_ = addField(1, "inputPhoneNumHint", false, true,
                                  {AccountText::phoneLooksValid,
                                   [](const std::string& t) { return AccountText::digitsOnly(t, 11); }, "MLA"});
    passwordTextField_ = addField(0, "inputPasswordHint", true, false,
                                  {AccountText::passwordLooksValid,
                                   [](const std::string& t) { return AccountText::cutToUnits(t, 16); }, "MLB"});
    passwordTextField_->font = kit::Font::system(15);
    forgetPasswordBtn_ = makeForgetPasswordButton(0);
    auto self = this->self<UserLoginViewController>();
    request_ = std::make_shared<LogInRequest>(self, requestAction(self, &UserLoginViewController::loginRequestFinished));
    // Swiping right does not go back from this screen.
    setEnableSwipeRightReturn(false);
}

// Needs build to have run, as create does, since the field is made there.
void UserLoginViewController::setPhoneNum(const std::string& number) { phoneNumTextField_->setText(number); }

void UserLoginViewController::viewDidLoad() {
    AccountFormScreen::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("logInTitle"));
    addBgImageView("findBgImage");
    const float width = context.screenWidth();
    auto root = view();
    hideKeyBoardBtn_ = addHideKeyboardButton(root);

    auto box = addBox(root, {8, 8, width - 16, 100});
    addDivider(*box, 50);
    placeField(*box, phoneNumTextField_, 3);
    // The generic placement is overridden so the phone field fills the box's top half inside a
    // 3-point margin: 48 high from y 3.
    phoneNumTextField_->setFrame({3, 3, box->frame().size.width - 6, 48});
    // A saved number prefills the field.
    if (auto number = context.setting("phoneNumber")) phoneNumTextField_->setText(*number);
    placeField(*box, passwordTextField_, 50);
    focusOnAppear(phoneNumTextField_);

    // On a 320-wide screen at scale 1 the login button starts at 320 - 145 - 10 = 165, leaving 10
    // points at each edge.
    const float buttonWidth = 145 * context.scaleFactor();
    // The box ends at 108, so the buttons sit at y 116.
    const float y = box->frame().maxY() + 8;
    auto makeButton = [&](float x, const char* titleKey, const char* imageKey) {
        auto button = kit::Button::create(kit::ButtonType::Custom, {x, y, buttonWidth, 38});
        button->setTitle(context.text(titleKey));
        button->setTitleFont(kit::Font::boldSystem(18));
        if (auto image = context.image(imageKey)) button->setBackgroundImage(image->stretchable(9, 9));
        root->addSubview(button);
        return button;
    };
    registerButton_ = makeButton(10, "registerTitle", "registerBtnImage");
    registerButton_->addTarget(self<UserLoginViewController>(), &UserLoginViewController::registerButtonClicked,
                               kit::ControlEventTouchUpInside);
    loginButton_ = makeButton(width - buttonWidth - 10, "logInTitle", "serviceDateOKImage");
    loginButton_->addTarget(self<UserLoginViewController>(), &UserLoginViewController::loginBtnClicked,
                            kit::ControlEventTouchUpInside);
    // Centred, 80 wide, 8 points under the 38-high buttons: y 162 with the numbers above.
    forgetPasswordBtn_->setFrame({(width - 80) / 2, y + 38 + 8, 80, 30});
    root->addSubview(forgetPasswordBtn_);
}

void UserLoginViewController::viewDidAppear(bool animated) {
    AccountFormScreen::viewDidAppear(animated);
    Context::current().addRecord("ML");
}

void UserLoginViewController::viewDidDisappear(bool animated) {
    AccountFormScreen::viewDidDisappear(animated);
    Context::current().addRecord("MLF");
}

void UserLoginViewController::hideKeyBoard() {
    phoneNumTextField_->endEditing();
    passwordTextField_->endEditing();
}

void UserLoginViewController::loginBtnClicked() {
    Context& context = Context::current();
    context.addRecord("MLD");
    const std::string phone = phoneNumTextField_->text();
    const std::string password = passwordTextField_->text();
    // Both fields are checked before either is flagged, so one tap marks every wrong field at
    // once.
    const bool phoneWrong = AccountText::phoneIsWrong(phone);
    const bool passwordWrong = AccountText::passwordIsWrong(password);
    if (phoneWrong) force(phoneNumTextField_);
    if (passwordWrong) force(passwordTextField_);
    if (!phoneWrong && !passwordWrong) {
        if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
        phoneNumTextField_->endEditing();
        passwordTextField_->endEditing();
        request_->tel = phone;
        // Only the SHA-1 hash of the password goes in the request.
        request_->pwd = AuxiliaryFunc::sha1(password);
        request_->sendRequest();
        return;
    }
    phoneNumTextField_->endEditing();
    passwordTextField_->endEditing();
}

void UserLoginViewController::loginRequestFinished(const std::shared_ptr<LogInResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    std::optional<std::string> message;
    if (!result) {
        message = context.text("netError");
    } else if (result->responseCode() == 200 && result->sessionId) {
        AccountSession::logIn(*result, phoneNumTextField_->text());
        auto keep = shared_from_this();  // the actions below may take this screen off the stack
        const auto& user = context.userInfo();
        // An empty nickname counts as none.
        const bool hasNick = user && user->nick && !user->nick->empty();
        auto caller = delegate.lock();
        // With a nickname the caller's login action gets an empty text; with no live caller or no
        // action the screen is simply popped.
        if (shouldPopup && hasNick) {
            if (caller && loginViewAction)
                loginViewAction(std::string());
            else if (auto* stack = navigationController())
                stack->popViewController(true);
        } else if (shouldPopup) {
            // Pops first so the nickname screen takes this one's place on the stack; it is pushed
            // even when the caller is gone.
            kit::NavigationController* stack = popSelf();
            if (caller && nickViewAction) nickViewAction();
            if (stack) {
                auto nick = NiChengView::create(true);
                nick->hidesBottomBarWhenPushed = true;
                stack->pushViewController(nick, true);
            }
        } else if (kit::NavigationController* stack = popSelf()) {
            auto centre = UserCenterView::create();
            centre->hidesBottomBarWhenPushed = true;
            stack->pushViewController(centre, true);
        }
        return;
    } else if (result->responseCode() == 200) {
        // A success without a session logs nobody in.
        message = context.text("dataGetError");
    } else {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode());
        // 403 and 404 are shown on the fields rather than in an alert: 403 asks for registration
        // on the number, 404 flags the password with the server's description.
        if (result->responseCode() == 403) {
            markWrong(phoneNumTextField_, context.text("registerAtFirst"));
            return;
        }
        if (result->responseCode() == 404) {
            markWrong(passwordTextField_, message);
            return;
        }
    }
    if (message) showOkAlert(*message);
}

kit::NavigationController* UserLoginViewController::popSelf() {
    kit::NavigationController* stack = navigationController();
    // Falls back to the main navigation controller when this screen is not on a stack.
    if (!stack) stack = AuxiliaryFunc::mainNavigationController().get();
    if (!stack) return nullptr;
    const auto& screens = stack->viewControllers();
    // For a stack of More then Login this pops back to More; with a single screen nothing is
    // popped but the stack is still returned.
    if (screens.size() > 1) stack->popToViewController(screens[screens.size() - 2].get(), false);
    return stack;
}

void UserLoginViewController::registerButtonClicked() {
    Context::current().addRecord("MLE");
    // The registration screen gets the negation of shouldPopup together with the same caller and
    // actions.
    auto screen = RegisterView::create(!shouldPopup, delegate, nickViewAction, loginViewAction);
    if (auto* stack = navigationController()) stack->pushViewController(screen, true);
}

void UserLoginViewController::forgetPasswordBtnClick() {
    Context::current().addRecord("MLC");
    if (auto* stack = navigationController()) stack->pushViewController(ResetPasswordView::create(), true);
}
