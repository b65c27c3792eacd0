// The login screen: its checks and typing cuts, what each answer does, and where a login goes.
#include "account/screens/user_login_view_controller.h"

#include "account/screens/ni_cheng_view.h"
#include "account/screens/register_view.h"
#include "account/screens/reset_password_view.h"
#include "account/screens/user_center_view.h"
#include "tests/account/account_world.h"

namespace {

using namespace account_testing;

class LoginScreenTest : public AccountWorld {
protected:
    std::shared_ptr<UserLoginViewController> openLogin() {
        ui.tapText(more->rows(0).at(0));
        ui.settle(1);
        auto login = top<UserLoginViewController>();
        EXPECT_TRUE(login);
        return login;
    }
    void fill(UserLoginViewController& login, const std::string& phone, const std::string& password) {
        typeInto(*login.phoneNumTextField(), phone);
        typeInto(*login.passwordTextField(), password);
    }
};

TEST_F(LoginScreenTest, ChecksMarkTheWrongFieldsAndSendNothing) {
    users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword));
    auto login = openLogin();
    struct Case {
        const char* phone;
        const char* password;
        const char* phoneMark;
        const char* passwordMark;
    };
    const std::vector<Case> cases = {
        {"", "secret_1", "red", ""},
        {"1540013800", "secret_1", "red", ""},          // 10 digits
        {"15400138000", "", "", "red"},
        {"15400138000", "abcde", "", "red"},             // 5 characters
        {"15400138000", "abc-def", "", "red"},           // hyphen
        {"15400138000", "abc def", "", "red"},           // space
        {"", "", "red", "red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.password);
        fill(*login, c.phone, c.password);
        login->loginBtnClicked();
        ui.settle(0.5);
        EXPECT_EQ(mark(*login->phoneNumTextField()), c.phoneMark);
        EXPECT_EQ(mark(*login->passwordTextField()), c.passwordMark);
    }
    EXPECT_EQ(server.receivedCount(), 0u);
    // Letters, digits and "_" in 6 to 16 characters pass.
    fill(*login, kPhone, "A_b_c_1");
    login->loginBtnClicked();
    answered();
    EXPECT_EQ(users.operations(), std::vector<std::string>{"li"});
}

TEST_F(LoginScreenTest, TypingCutsWholeCharacters) {
    auto login = openLogin();
    struct Case {
        bool phone;
        const char* typed;
        const char* kept;
    };
    const std::vector<Case> cases = {
        {true, "1540013800012345", "15400138000"},   // cut to 11
        {true, "138a0013800", "138"},                 // letters: only the digits before them
        {true, "13😀", "13"},
        {false, "abcdefghijklmnopqrs", "abcdefghijklmnop"},  // 16
        {false, "abcdefghijklmno😀", "abcdefghijklmno"},     // never half a surrogate pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto& field = c.phone ? *login->phoneNumTextField() : *login->passwordTextField();
        paste(field, c.typed);
        EXPECT_EQ(field.text(), c.kept);
    }
    // Leaving a 10-digit number marks it; leaving it empty does not.
    typeInto(*login->phoneNumTextField(), "1540013800");
    login->passwordTextField()->becomeFirstResponder();
    EXPECT_EQ(mark(*login->phoneNumTextField()), "red");
    typeInto(*login->phoneNumTextField(), "");
    login->passwordTextField()->becomeFirstResponder();
    EXPECT_EQ(mark(*login->phoneNumTextField()), "");
}

TEST_F(LoginScreenTest, EachAnswerEndsWhereItShould) {
    users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword), "阿明");
    struct Case {
        const char* name;
        int refusal;  // 1: none (the server's own answer), -1: no answer
        std::string phone;
        std::string password;
        std::string phoneMark, passwordMark, alert;
    };
    const std::vector<Case> cases = {
        {"unknown number", 1, "15490000000", kPassword, text("registerAtFirst"), "", ""},
        {"wrong password", 1, kPhone, "wrong_1", "", text("pwdIsWrong"), ""},
        {"no answer", -1, kPhone, kPassword, "", "", text("netError")},
        {"code 0", 0, kPhone, kPassword, "", "", text("noDataReceived")},
        {"300", 300, kPhone, kPassword, "", "", text("reLogIn")},
        {"301", 301, kPhone, kPassword, "", "", text("logInAtTheSameTime")},
        {"400", 400, kPhone, kPassword, "", "", text("phoneNumberExist")},
        {"406", 406, kPhone, kPassword, "", "", text("wrongPhoneNumber")},
        {"410", 410, kPhone, kPassword, "", "", text("infoOutDate")},
        {"503", 503, kPhone, kPassword, "", "", text("messageSendError")},
        {"other", 999, kPhone, kPassword, "", "", text("dataGetError")},
        {"a success without a session", 200, kPhone, kPassword, "", "", text("dataGetError")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto login = openLogin();
        if (c.refusal != 1) users.refuseNext("li", c.refusal, c.refusal < 0 ? 3 : 1);
        fill(*login, c.phone, c.password);
        login->loginBtnClicked();
        answered();
        EXPECT_EQ(mark(*login->phoneNumTextField()), c.phoneMark);
        EXPECT_EQ(mark(*login->passwordTextField()), c.passwordMark);
        EXPECT_EQ(alertMessages(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
        EXPECT_FALSE(user().isLoggedIn());
        EXPECT_FALSE(setting("phoneNumber"));
        closeAlerts();
        EXPECT_EQ(top<UserLoginViewController>(), login);
        nav->popToRootViewController(false);
        ui.settle(1);
    }
    // The tip of 403 shows once: editing the field clears it.
    auto login = openLogin();
    fill(*login, "15490000000", kPassword);
    login->loginBtnClicked();
    answered();
    EXPECT_EQ(mark(*login->phoneNumTextField()), text("registerAtFirst"));
    login->phoneNumTextField()->becomeFirstResponder();
    EXPECT_EQ(mark(*login->phoneNumTextField()), "");
}

TEST_F(LoginScreenTest, ALoginFromTheMoreScreenEndsOnTheUserCentre) {
    users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword), "阿明");
    auto login = openLogin();
    takeCodes();
    typeInto(*login->phoneNumTextField(), kPhone);
    typeInto(*login->passwordTextField(), kPassword);
    login->loginBtnClicked();
    answered();
    EXPECT_EQ(stack(), (std::vector<std::string>{"MoreView", "UserCenterView"}));
    EXPECT_TRUE(user().isLoggedIn());
    EXPECT_EQ(user().nick, "阿明");
    EXPECT_EQ(setting("phoneNumber"), kPhone);
    EXPECT_TRUE(more->showsUserCenterItem());
    // The number of the last login fills the field next time.
    nav->popToRootViewController(false);
    ui.settle(1);
    user().setUserInfoItemWithResult(nullptr);
    EXPECT_EQ(openLogin()->phoneNumTextField()->text(), kPhone);
}

// A stand-in for the screen that opens the login for itself and wants control back.
class Caller : public BaseViewController {
public:
    std::string className() const override { return "Caller"; }
    std::vector<std::string> heard;
};

TEST_F(LoginScreenTest, ALoginForACallerHandsControlBack) {
    users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword), "阿明");
    users.addAccount("15490000000", *AuxiliaryFunc::sha1(kPassword));  // no nickname
    struct Case {
        const char* phone;
        std::vector<std::string> heard;
        std::vector<std::string> stack;
    };
    const std::vector<Case> cases = {
        {"15400138000", {"login:\"\""}, {"MoreView", "Caller", "UserLoginViewController"}},
        {"15490000000", {"nick"}, {"MoreView", "NiChengView"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        auto caller = show(std::make_shared<Caller>());
        std::weak_ptr<Caller> weak = caller;
        auto login = UserLoginViewController::create(
            caller, [weak] { if (auto s = weak.lock()) { s->heard.push_back("nick"); s->navigationController()->popViewController(false); } },
            [weak](const std::optional<std::string>& arg) {
                if (auto s = weak.lock()) s->heard.push_back(arg ? "login:\"" + *arg + "\"" : "login:null");
            });
        login->setShouldPopup(true);
        show(login);
        typeInto(*login->phoneNumTextField(), c.phone);
        typeInto(*login->passwordTextField(), kPassword);
        login->loginBtnClicked();
        answered();
        EXPECT_EQ(caller->heard, c.heard);
        EXPECT_EQ(stack(), c.stack);
        nav->popToRootViewController(false);
        ui.settle(1);
    }
}

TEST_F(LoginScreenTest, RegisterAndForgetPasswordOpenTheirScreens) {
    auto login = openLogin();
    takeCodes();
    ui.tap(*login->registerButton());
    ui.settle(1);
    auto reg = top<RegisterView>();
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->shouldPushUserCenterView);
    reg->leftButtonItemClicked();
    ui.settle(1);
    ui.tap(*login->forgetPasswordBtn());
    ui.settle(1);
    EXPECT_TRUE(top<ResetPasswordView>());
    const auto recorded = takeCodes();
    for (const char* code : {"MLE", "MLF", "MM", "MMG", "ML", "MLC", "MQ"})
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), code), recorded.end()) << code;
}

}  // namespace
