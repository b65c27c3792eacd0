// Registration and password reset: the form's checks, the code button's lock and countdown,
// every answer of both requests, and the stacks a success leaves.
#include "account/screens/register_view.h"

#include "account/screens/ni_cheng_view.h"
#include "account/screens/reset_password_view.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "tests/account/account_world.h"

namespace {

using namespace account_testing;

class CodeFormTest : public AccountWorld {
protected:
    void fill(VerifyCodeView& form, const std::string& phone, const std::string& code, const std::string& password,
              const std::string& confirmation) {
        typeInto(*form.phoneNumTextField(), phone);
        typeInto(*form.verifyCodeTextField(), code);
        typeInto(*form.passwordTextField(), password);
        typeInto(*form.passwordConfirmTextField(), confirmation);
    }
    std::string seconds(int n) {
        std::string format = text("fetchVerifyCode");
        return format.replace(format.find("%d"), 2, std::to_string(n));
    }
    void askCode(VerifyCodeView& form) {
        form.getVerifyCodeBtnClick();
        answered(0);
    }
};

TEST_F(CodeFormTest, FormChecksMarkTheirFields) {
    auto form = show(RegisterView::create(true));
    struct Case {
        const char* name;
        const char* phone;
        const char* code;
        const char* password;
        const char* confirmation;
        std::vector<std::string> marks;  // phone, code, password, confirmation
    };
    const std::string notConfirm = text("isNotConfirm");
    const std::vector<Case> cases = {
        {"wrong phone only", "1540013800", "1", "secret_1", "secret_1", {"red", "", "", ""}},
        {"empty code", kPhone.c_str(), "", "secret_1", "secret_1", {"", "red", "", ""}},
        {"5 characters twice", kPhone.c_str(), "1", "abcde", "abcde", {"", "", "red", "red"}},
        {"different confirmation", kPhone.c_str(), "1", "secret_1", "secret_2", {"", "", notConfirm, "red"}},
        {"wrong format, right confirmation", kPhone.c_str(), "1", "abc_12!", "secret_2", {"", "", "red", ""}},
        {"all empty", "", "", "", "", {"red", "red", "red", "red"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(*form, c.phone, c.code, c.password, c.confirmation);
        form->rightButtonItemClicked(nullptr);
        ui.settle(0.5);
        EXPECT_EQ((std::vector<std::string>{mark(*form->phoneNumTextField()), mark(*form->verifyCodeTextField()),
                                            mark(*form->passwordTextField()), mark(*form->passwordConfirmTextField())}),
                  c.marks);
        // The confirmation of a mismatch shows a red border without a cross.
        if (c.marks[2] == notConfirm) {
            EXPECT_FALSE(form->passwordConfirmTextField()->crossView()->image);
        }
    }
    EXPECT_EQ(server.receivedCount(), 0u);
    // A one-digit code passes: only emptiness is checked.
    users.refuseNext("cr", 402);
    fill(*form, kPhone, "7", "secret_1", "secret_1");
    form->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(users.operations(), std::vector<std::string>{"cr"});
    // The code field takes at most 4 digits, and only the digits before a letter.
    paste(*form->verifyCodeTextField(), "123456");
    EXPECT_EQ(form->verifyCodeTextField()->text(), "1234");
    paste(*form->verifyCodeTextField(), "12a4");
    EXPECT_EQ(form->verifyCodeTextField()->text(), "12");
}

TEST_F(CodeFormTest, TheCodeButtonLocksAndCountsDown) {
    auto form = show(RegisterView::create(true));
    const auto& lock = form->codeLock();
    // A 10-digit number marks the phone and starts no lock.
    typeInto(*form->phoneNumTextField(), "1540013800");
    form->getVerifyCodeBtnClick();
    EXPECT_EQ(mark(*form->phoneNumTextField()), "red");
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(server.receivedCount(), 0u);

    typeInto(*form->phoneNumTextField(), kPhone);
    form->getVerifyCodeBtnClick();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.label()->text, seconds(60));
    EXPECT_FALSE(lock.label()->hidden);
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("verifyCodeSentByMessage")});
    ui.tapAlertButton(0);
    ui.advance(1);
    EXPECT_EQ(lock.label()->text, seconds(59));
    ui.advance(58);
    EXPECT_EQ(lock.label()->text, seconds(1));
    EXPECT_TRUE(lock.isLocked());
    ui.advance(1);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.label()->hidden);
    EXPECT_EQ(lock.button()->currentTitle(), text("resent"));
    EXPECT_EQ(users.codesSent("bc", kPhone), 1);
    // No timer is left behind.
    ui.advance(120);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(lock.button()->currentTitle(), text("resent"));

    // A failed request ends the lock at once.
    users.refuseNext("bc", 503);
    form->getVerifyCodeBtnClick();
    answered(0);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(mark(*form->verifyCodeTextField()), text("messageSendError"));
}

TEST_F(CodeFormTest, CodeAnswersOfRegistrationAndReset) {
    users.addAccount("15490000000", "d");
    users.setCodeDescription("五分钟内有效");
    struct Case {
        const char* name;
        bool reset;
        std::string phone;
        int refusal;  // 1: the server's own answer
        std::string phoneMark, codeMark, alert;
        bool locked;
    };
    const std::string sent = text("verifyCodeSentByMessage") + "，五分钟内有效";
    const std::vector<Case> cases = {
        {"sent", false, kPhone, 1, "", "", sent, true},
        {"registered", false, "15490000000", 1, text("phoneNumberExist"), "", "", false},
        {"SMS not sent", false, kPhone, 503, "", text("messageSendError"), "", false},
        {"no answer", false, kPhone, -1, "", "", text("netError"), false},
        {"code 0", false, kPhone, 0, "", "", text("noDataReceived"), false},
        {"406", false, kPhone, 406, "", "", text("wrongPhoneNumber"), false},
        {"other", false, kPhone, 999, "", "", text("dataGetError"), false},
        {"reset sent", true, "15490000000", 1, "", "", sent, true},
        {"reset unregistered", true, kPhone, 1, text("phoneNumberNoExist"), "", "", false},
        {"reset SMS not sent", true, "15490000000", 503, "", "", text("messageSendError"), false},
        {"reset 410", true, "15490000000", 410, "", "", text("infoOutDate"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<VerifyCodeView> form;
        if (c.reset)
            form = show(ResetPasswordView::create());
        else
            form = show(RegisterView::create(true));
        if (c.refusal != 1) users.refuseNext(c.reset ? "rc" : "bc", c.refusal, c.refusal < 0 ? 3 : 1);
        typeInto(*form->phoneNumTextField(), c.phone);
        EXPECT_EQ(form->phoneNumTextField()->text(), c.phone) << "typed";
        askCode(*form);
        EXPECT_EQ(form->phoneNumTextField()->text(), c.phone);
        EXPECT_FALSE(form->coverView()->superview());
        EXPECT_EQ(mark(*form->phoneNumTextField()), c.phoneMark);
        EXPECT_EQ(mark(*form->verifyCodeTextField()), c.codeMark);
        EXPECT_EQ(alertMessages(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
        EXPECT_EQ(form->codeLock().isLocked(), c.locked);
        if (!c.locked) {
            EXPECT_EQ(form->codeLock().button()->currentTitle(), text("resent"));
        }
        if (c.alert == text("messageSendError")) {
            // Closing it frees the button (it already is).
            closeAlerts();
            EXPECT_FALSE(form->codeLock().isLocked());
        }
        closeAlerts();
        nav->popToRootViewController(false);
        ui.settle(1);
    }
}

TEST_F(CodeFormTest, MainAnswersOfRegistrationAndReset) {
    users.addAccount("15490000000", "d");
    struct Case {
        const char* name;
        bool reset;
        std::string phone;
        int refusal;
        bool rightCode;
        std::string phoneMark, codeMark, alert;
    };
    const std::vector<Case> cases = {
        {"registered meanwhile", false, "15490000000", 1, true, text("phoneNumberExist"), "", ""},
        {"wrong code", false, kPhone, 1, false, "", text("verifyCodeIsWrong"), ""},
        {"no answer", false, kPhone, -1, true, "", "", text("netError")},
        {"300", false, kPhone, 300, true, "", "", text("reLogIn")},
        {"success without a session", false, kPhone, 200, true, "", "", text("dataGetError")},
        {"reset wrong code", true, "15490000000", 1, false, "", text("verifyCodeIsWrong"), ""},
        {"reset unregistered", true, kPhone, 1, true, text("phoneNumberNoExist"), "", ""},
        {"reset 503", true, "15490000000", 503, true, "", "", text("messageSendError")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<VerifyCodeView> form;
        if (c.reset)
            form = show(ResetPasswordView::create());
        else
            form = show(RegisterView::create(true));
        if (c.refusal != 1) users.refuseNext(c.reset ? "rp" : "cr", c.refusal, c.refusal < 0 ? 3 : 1);
        // No code was asked for, so any code is wrong.
        fill(*form, c.phone, c.rightCode ? "1234" : "9", kPassword, kPassword);
        form->rightButtonItemClicked(nullptr);
        answered();
        EXPECT_EQ(mark(*form->phoneNumTextField()), c.phoneMark);
        EXPECT_EQ(mark(*form->verifyCodeTextField()), c.codeMark);
        EXPECT_EQ(alertMessages(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
        EXPECT_FALSE(user().isLoggedIn());
        closeAlerts();
        nav->popToRootViewController(false);
        ui.settle(1);
    }
}

// The registered number goes back to the login screen.
TEST_F(CodeFormTest, ARegisteredNumberGoesBackToTheLoginScreen) {
    users.addAccount("15490000000", "d");
    auto login = show(UserLoginViewController::create());
    typeInto(*login->phoneNumTextField(), "15470000000");
    ui.tap(*login->registerButton());
    ui.settle(1);
    auto form = top<RegisterView>();
    ASSERT_TRUE(form);
    typeInto(*form->phoneNumTextField(), "15490000000");
    askCode(*form);
    form->leftButtonItemClicked();
    ui.settle(1);
    EXPECT_EQ(login->phoneNumTextField()->text(), "15490000000");
    // The reset screen leaves the login screen's number alone.
    ui.tap(*login->forgetPasswordBtn());
    ui.settle(1);
    auto reset = top<ResetPasswordView>();
    typeInto(*reset->phoneNumTextField(), kPhone);
    askCode(*reset);
    EXPECT_EQ(mark(*reset->phoneNumTextField()), text("phoneNumberNoExist"));
    reset->leftButtonItemClicked();
    ui.settle(1);
    EXPECT_EQ(login->phoneNumTextField()->text(), "15490000000");
}

class Prompt : public BaseViewController {
public:
    std::string className() const override { return "LoginRegisterView"; }
    std::vector<std::string> heard;
};

TEST_F(CodeFormTest, StacksAfterARegistration) {
    struct Case {
        const char* from;
        std::vector<std::string> stack;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"more", {"MoreView", "UserCenterView", "NiChengView"}, {}},
        {"login", {"MoreView", "UserCenterView", "NiChengView"}, {}},
        {"prompt", {"MoreView", "NiChengView"}, {"login:null"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        std::shared_ptr<Prompt> prompt;
        std::shared_ptr<RegisterView> form;
        const std::string phone = "1370000000" + std::to_string(n++);
        if (std::string(c.from) == "more") {
            ui.tapText(more->rows(0).at(0));
            ui.settle(1);
            ui.tap(*top<UserLoginViewController>()->registerButton());
            ui.settle(1);
        } else if (std::string(c.from) == "login") {
            show(UserLoginViewController::create());
            ui.tap(*top<UserLoginViewController>()->registerButton());
            ui.settle(1);
        } else {
            prompt = show(std::make_shared<Prompt>());
            std::weak_ptr<Prompt> weak = prompt;
            show(RegisterView::create(false, prompt, {}, [weak](const std::optional<std::string>& arg) {
                auto p = weak.lock();
                if (!p) return;
                p->heard.push_back(arg ? "login:" + *arg : "login:null");
                AuxiliaryFunc::popViewController<Prompt>(p->navigationController(), false);
            }));
        }
        form = top<RegisterView>();
        ASSERT_TRUE(form);
        typeInto(*form->phoneNumTextField(), phone);
        askCode(*form);
        closeAlerts();
        fill(*form, phone, *users.codeFor(phone), kPassword, kPassword);
        form->rightButtonItemClicked(nullptr);
        answered(0);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToRegister")});
        ui.settle(1);
        EXPECT_TRUE(alertMessages().empty());
        EXPECT_EQ(stack(), c.stack);
        if (prompt) {
            EXPECT_EQ(prompt->heard, c.heard);
        }
        EXPECT_TRUE(user().isLoggedIn());
        EXPECT_EQ(setting("phoneNumber"), phone);
        EXPECT_TRUE(users.accounts().count(phone));
        EXPECT_EQ(users.accounts().at(phone).digest, *AuxiliaryFunc::sha1(kPassword));
        nav->popToRootViewController(false);
        ui.settle(1);
        user().setUserInfoItemWithResult(nullptr);
    }
}

TEST_F(CodeFormTest, AResetLogsOutAndReturns) {
    users.addAccount(kPhone, "old");
    struct Case {
        bool withUserCentre;
        std::vector<std::string> stack;
    };
    const std::vector<Case> cases = {
        {false, {"MoreView", "UserLoginViewController"}},
        {true, {"MoreView", "UserLoginViewController"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withUserCentre ? "from the user centre" : "from the login screen");
        user().sessionId = "S-old";
        if (c.withUserCentre) {
            show(UserCenterView::create());
            show(ResetPasswordView::create());
        } else {
            show(UserLoginViewController::create());
            ui.tap(*top<UserLoginViewController>()->forgetPasswordBtn());
            ui.settle(1);
        }
        auto form = top<ResetPasswordView>();
        ASSERT_TRUE(form);
        typeInto(*form->phoneNumTextField(), kPhone);
        askCode(*form);
        closeAlerts();
        fill(*form, kPhone, *users.codeFor(kPhone), "fresh_pw", "fresh_pw");
        form->rightButtonItemClicked(nullptr);
        answered(0);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToResetPwd")});
        ui.settle(1);
        EXPECT_EQ(stack(), c.stack);
        EXPECT_FALSE(user().isLoggedIn());
        EXPECT_EQ(users.accounts().at(kPhone).digest, *AuxiliaryFunc::sha1(std::string("fresh_pw")));
        nav->popToRootViewController(false);
        ui.settle(1);
    }
}

}  // namespace
