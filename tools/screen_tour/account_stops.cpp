// Screen tour stops of the account screens, each against its own loopback user server: the login
// screen with a marked field, registration counting down, the user centre, the nickname with a
// taken name, the password change with a mismatch and the phone change counting down.
#include "account/screens/change_phone_num_view.h"
#include "account/screens/modify_password_view.h"
#include "account/screens/ni_cheng_view.h"
#include "account/screens/register_view.h"
#include "account/screens/reset_password_view.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/net/http_client.h"
#include "tests/support/user_server.h"
#include "tools/screen_tour/tour.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

// kPhone with kPassword is the one account the stops log into.
constexpr const char* kPhone = "15412345678";
constexpr const char* kPassword = "kovra_01";

// The user server of a stop: accounts with their passwords and nicknames behind the user host.
struct AccountServer {
    // The user server is built on the tour's server, so its accounts exist only while the
    // AccountServer object lives, which is the length of one stop.
    explicit AccountServer(Tour& tour) : users(tour.server) {
        // The stored password is the SHA-1 of kPassword, so a login typed with kPassword matches
        // it. The second account exists only so its nickname 大熊猫 is already taken.
        users.addAccount(kPhone, *AuxiliaryFunc::sha1(std::string(kPassword)), "小熊猫");
        users.addAccount("15490000000", "x", "大熊猫");
        users.setCodeDescription("10分钟内有效");
    }
    testing_support::UserServer users;
};

bool answered(Tour& tour) {
    auto loading = Context::current().loadingAnimationView();
    // Waits, within the tour's limit, until the loading animation has stopped and no HTTP
    // transfers are open. It then runs idle work so that the reply's callbacks have landed before
    // a picture is taken. Returns false if the wait ran out.
    bool ok = tour.waitFor([&] { return !loading->isLoading() && kit::HttpClient::shared().openTransfers() == 0; });
    kit::RunLoop::main().runUntilIdle();
    return ok;
}

void typeInto(Tour& tour, kit::TextField& field, const std::string& text) {
    // Focusing the field first sends the typed text to it. Clearing it first makes the text
    // replace what an earlier step left.
    field.becomeFirstResponder();
    field.setText("");
    tour.ui.type(text);
}

void closeAlerts(Tour& tour) {
    while (!tour.ui.alerts().empty() && tour.ui.tapAlertButton(0)) tour.ui.settle(1);
}

// Returns null if the login never got its answer, or if the screen on top afterwards is not a
// UserCenterView.
std::shared_ptr<UserCenterView> logIn(Tour& tour) {
    auto login = UserLoginViewController::create();
    tour.navigation->pushViewController(login, false);
    tour.ui.settle(1);
    typeInto(tour, *login->phoneNumTextField(), kPhone);
    typeInto(tour, *login->passwordTextField(), kPassword);
    login->loginBtnClicked();
    if (!answered(tour)) return nullptr;
    tour.ui.settle(1);
    return std::dynamic_pointer_cast<UserCenterView>(tour.navigation->topViewController());
}

// The login screen after a login with an unregistered number: the field's tip.
bool loginScreen(Tour& tour) {
    AccountServer server(tour);
    auto login = UserLoginViewController::create();
    tour.navigation->pushViewController(login, false);
    tour.ui.settle(1);
    // ok collects the results, and each shoot comes before "&& ok" so every picture is still
    // attempted after an earlier one failed.
    bool ok = tour.shoot("1101_login.png");
    typeInto(tour, *login->phoneNumTextField(), "15470000000");
    typeInto(tour, *login->passwordTextField(), "abc");
    // No wait for an answer here: the picture shows the screen as it is straight after the tap.
    login->loginBtnClicked();
    ok = tour.shoot("1102_login_wrong_password.png") && ok;
    typeInto(tour, *login->passwordTextField(), kPassword);
    // This time the request reaches the user server, which does not know 15470000000.
    login->loginBtnClicked();
    ok = answered(tour) && tour.shoot("1103_login_not_registered.png") && ok;
    closeAlerts(tour);
    return ok;
}

// Registration: a code sent, then the countdown 5 seconds later; a password reset.
bool registration(Tour& tour) {
    AccountServer server(tour);
    auto form = RegisterView::create(true);
    tour.navigation->pushViewController(form, false);
    tour.ui.settle(1);
    typeInto(tour, *form->phoneNumTextField(), "15470000000");
    form->getVerifyCodeBtnClick();
    bool ok = answered(tour) && tour.shoot("1104_register_code_sent.png");
    tour.ui.tapAlertButton(0);
    // Five seconds on, the code button shows its countdown instead of its first state.
    tour.ui.advance(5);
    typeInto(tour, *form->passwordTextField(), "kovra_01");
    // The two passwords differ, so submitting marks the confirmation.
    typeInto(tour, *form->passwordConfirmTextField(), "kovra_02");
    form->rightButtonItemClicked(nullptr);
    ok = tour.shoot("1105_register_countdown.png") && ok;
    // Back to the screen with the bar the reset form is reached from, not to the map under it.
    tour.navigation->popToViewController(tour.navigation->viewControllers().at(1).get(), false);
    tour.ui.settle(1);
    auto reset = ResetPasswordView::create();
    tour.navigation->pushViewController(reset, false);
    tour.ui.settle(1);
    typeInto(tour, *reset->phoneNumTextField(), "15470000000");
    reset->getVerifyCodeBtnClick();
    ok = answered(tour) && tour.shoot("1106_reset_not_registered.png") && ok;
    closeAlerts(tour);
    return ok;
}

// The user centre and the screens it opens.
bool userCentre(Tour& tour) {
    AccountServer server(tour);
    auto centre = logIn(tour);
    if (!centre) return false;
    bool ok = tour.shoot("1107_user_center.png");

    auto nick = NiChengView::create(false);
    tour.navigation->pushViewController(nick, false);
    tour.ui.settle(1);
    // 大熊猫 already belongs to the second account, so the server answers that the name is taken.
    typeInto(tour, nick->input(), "大熊猫");
    nick->rightButtonItemClicked(nullptr);
    ok = answered(tour) && tour.shoot("1108_nickname_taken.png") && ok;
    tour.navigation->popToViewController(centre.get(), false);
    tour.ui.settle(1);

    auto password = ModifyPasswordView::create();
    tour.navigation->pushViewController(password, false);
    tour.ui.settle(1);
    typeInto(tour, *password->oldPasswordTextField(), kPassword);
    typeInto(tour, *password->passwordNewTextField(), "kovra_02");
    typeInto(tour, *password->confirmPasswordNewTextField(), "kovra_03");
    password->rightButtonItemClicked(nullptr);
    ok = tour.shoot("1109_password_mismatch.png") && ok;
    tour.navigation->popToViewController(centre.get(), false);
    tour.ui.settle(1);

    auto phone = ChangePhoneNumView::create();
    tour.navigation->pushViewController(phone, false);
    tour.ui.settle(1);
    typeInto(tour, *phone->phoneNumTextField(), "15460000000");
    phone->getVerifyCodeBtnClick();
    ok = answered(tour) && ok;
    tour.ui.tapAlertButton(0);
    // Twelve seconds into the countdown before the picture.
    tour.ui.advance(12);
    typeInto(tour, *phone->passwordTextField(), kPassword);
    ok = tour.shoot("1110_phone_change_countdown.png") && ok;

    tour.navigation->popToViewController(centre.get(), false);
    tour.ui.settle(1);
    // Logging out first asks a question. The shot is taken while it is open, then its first button
    // answers it.
    tour.ui.tap(*centre->logOutButton());
    tour.ui.settle(0.5);
    ok = tour.shoot("1111_log_out_query.png") && ok;
    tour.ui.tapAlertButton(0);
    tour.ui.settle(1);
    return ok;
}

// Each stop's number is the prefix of its first picture's name.
TourStopRegistration loginStop(1101, "login screen", loginScreen);
TourStopRegistration registrationStop(1104, "registration and reset", registration);
TourStopRegistration userCentreStop(1107, "user centre and its screens", userCentre);

}  // namespace
