// The user centre and the screens it opens: nickname, password change, phone change, logout,
// each against every answer its server request can give.
#include "account/screens/user_center_view.h"

#include "account/screens/change_phone_num_view.h"
#include "account/screens/modify_password_view.h"
#include "account/screens/ni_cheng_view.h"
#include "account/screens/user_login_view_controller.h"
#include "kit/ui/controls/label.h"
#include "tests/account/account_world.h"
#include "ui/inputs/custom_search_bar.h"

namespace {

using namespace account_testing;

// Logged in as the server knows the user: number, password, nickname.
class UserCentreTest : public AccountWorld {
protected:
    void SetUp() override {
        AccountWorld::SetUp();
        users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword), "阿明");
        logInAtServer();
    }
    void logInAtServer() {
        auto login = show(UserLoginViewController::create());
        typeInto(*login->phoneNumTextField(), kPhone);
        typeInto(*login->passwordTextField(), kPassword);
        login->loginBtnClicked();
        answered();
        ASSERT_TRUE(top<UserCenterView>());
        centre = top<UserCenterView>();
        closeAlerts();
        takeCodes();
    }
    std::shared_ptr<UserCenterView> centre;
};

TEST(NickRules, WeightsAndAcceptance) {
    struct Weight {
        const char* typed;
        const char* kept;
    };
    const std::vector<Weight> weights = {
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},  // 20 ASCII
        {"一二三四五六七八九十", "一二三四五六七八九十"},          // 10 Chinese: 20
        {"一二三四五六七八九十壹", "一二三四五六七八九十"},         // the 11th goes
        {"一二三四五abcdefghijk", "一二三四五abcdefghij"},        // 5 Chinese leave 10 Latin
        {"abcdefghijklmnopqrs😀", "abcdefghijklmnopqrs"},        // never half a pair
    };
    for (const auto& w : weights) EXPECT_EQ(NickRules::limited(w.typed), w.kept) << w.typed;
    EXPECT_EQ(NickRules::weight("a中😀"), 1u + 2u + 2u);

    struct Acceptance {
        const char* nick;
        bool invalid;
    };
    const std::vector<Acceptance> cases = {
        {"a", true}, {"ab", true}, {"abc", true}, {"abcd", false}, {"a中", true}, {"中文", false},
        {"😀", true}, {"  ab  ", true}, {" abcd\t", false}, {"\u3000中文\u00A0", false}, {"阿明", true},
    };
    for (const auto& c : cases) EXPECT_EQ(NickRules::isInvalid(c.nick, std::string("阿明")), c.invalid) << c.nick;
    EXPECT_EQ(NickRules::trimmed("\u3000 小明\u2003"), "小明");
}

TEST_F(UserCentreTest, TheNicknameScreenSendsAndStoresTheTrimmedName) {
    EXPECT_EQ(centre->nickLabelImgView()->titleLabel()->text, "昵称：阿明");
    ui.tap(*centre->nickLabelImgView());
    ui.settle(1);
    auto nick = top<NiChengView>();
    ASSERT_TRUE(nick);
    EXPECT_EQ(nick->input().text(), "阿明");
    // The current nickname is refused locally.
    nick->rightButtonItemClicked(nullptr);
    ui.settle(0.5);
    EXPECT_EQ(nick->nickSearchBar()->layer.borderColor.a, 1.0f);
    EXPECT_EQ(users.operations().back(), "li");

    // Taken by somebody else: the red tip above the input, no alert; tapping in clears it.
    users.addAccount("15490000000", "d", "小红");
    typeInto(nick->input(), " 小红 ");
    nick->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_FALSE(nick->tipLabel()->hidden);
    EXPECT_EQ(nick->tipLabel()->text, text("nickExist"));
    EXPECT_TRUE(alertMessages().empty());
    nick->input().becomeFirstResponder();
    EXPECT_TRUE(nick->tipLabel()->hidden);
    EXPECT_EQ(nick->nickSearchBar()->layer.borderColor.a, 0.0f);

    typeInto(nick->input(), "  大熊猫 ");
    nick->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToSetNick")});
    ui.settle(1);
    EXPECT_EQ(top<UserCenterView>(), centre);
    EXPECT_EQ(user().nick, "大熊猫");
    EXPECT_EQ(setting("nick"), "大熊猫");
    EXPECT_EQ(users.accounts().at(kPhone).nick, "大熊猫");
    EXPECT_EQ(centre->nickLabelImgView()->titleLabel()->text, "昵称：大熊猫");
    EXPECT_EQ(server.received().back().parameter("nick"), AuxiliaryFunc::encodeURL(std::string("大熊猫")));
}

TEST_F(UserCentreTest, NicknameAnswers) {
    struct Case {
        int refusal;
        std::string alert;
        std::vector<std::string> stack;
    };
    const std::vector<Case> cases = {
        {-1, text("netError"), {"MoreView", "UserCenterView", "NiChengView"}},
        {0, text("noDataReceived"), {"MoreView", "UserCenterView", "NiChengView"}},
        {410, text("infoOutDate"), {"MoreView", "UserCenterView", "NiChengView"}},
        {999, text("dataGetError"), {"MoreView", "UserCenterView"}},  // its button closes the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        ui.tap(*centre->nickLabelImgView());
        ui.settle(1);
        auto nick = top<NiChengView>();
        users.refuseNext("un", c.refusal, c.refusal < 0 ? 3 : 1);
        typeInto(nick->input(), "新的名字");
        nick->rightButtonItemClicked(nullptr);
        answered();
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.alert});
        closeAlerts();
        EXPECT_EQ(stack(), c.stack);
        EXPECT_EQ(user().nick, "阿明");
        nav->popToViewController(centre.get(), false);
        ui.settle(1);
    }
}

TEST_F(UserCentreTest, PasswordChangeChecksAndAnswers) {
    ui.tapText(text("modifyPasswordTitle"));
    ui.settle(1);
    auto form = top<ModifyPasswordView>();
    ASSERT_TRUE(form);
    auto fill = [&](const std::string& old, const std::string& fresh, const std::string& again) {
        typeInto(*form->oldPasswordTextField(), old);
        typeInto(*form->passwordNewTextField(), fresh);
        typeInto(*form->confirmPasswordNewTextField(), again);
    };
    struct Check {
        const char* old;
        const char* fresh;
        const char* again;
        std::vector<std::string> marks;
    };
    const std::vector<Check> checks = {
        {"", "", "", {"red", "red", "red"}},
        {"abcde", "new_pw1", "new_pw1", {"red", "", ""}},
        {kPassword.c_str(), "new pw1", "new pw1", {"", "red", "red"}},
        {kPassword.c_str(), "new_pw!", "new_pw1", {"", "red", ""}},
        {kPassword.c_str(), "new_pw1", "new_pw2", {"", text("isNotConfirm"), "red"}},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(std::string(c.old) + "/" + c.fresh + "/" + c.again);
        fill(c.old, c.fresh, c.again);
        form->rightButtonItemClicked(nullptr);
        ui.settle(0.5);
        EXPECT_EQ((std::vector<std::string>{mark(*form->oldPasswordTextField()), mark(*form->passwordNewTextField()),
                                            mark(*form->confirmPasswordNewTextField())}),
                  c.marks);
    }
    // A 17th character goes at once.
    typeInto(*form->passwordNewTextField(), "abcdefghijklmnopq");
    EXPECT_EQ(form->passwordNewTextField()->text(), "abcdefghijklmnop");
    EXPECT_EQ(users.operations().back(), "li");

    struct Answer {
        int refusal;
        std::string oldMark, alert;
    };
    const std::vector<Answer> answers = {
        {1, text("wrongOriginalPwd"), ""},  // the server's own 405
        {-1, "", text("netError")},
        {0, "", text("noDataReceived")},
        {410, "", text("infoOutDate")},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.refusal);
        if (a.refusal != 1) users.refuseNext("up", a.refusal, a.refusal < 0 ? 3 : 1);
        fill(a.refusal == 1 ? "wrong_1" : kPassword, "new_pw1", "new_pw1");
        form->rightButtonItemClicked(nullptr);
        answered();
        EXPECT_EQ(mark(*form->oldPasswordTextField()), a.oldMark);
        EXPECT_EQ(alertMessages(), a.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{a.alert});
        closeAlerts();
    }
    fill(kPassword, "new_pw1", "new_pw1");
    form->rightButtonItemClicked(nullptr);
    answered(0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("successToModifyPwd")});
    ui.settle(1);
    EXPECT_EQ(top<UserCenterView>(), centre);
    EXPECT_EQ(users.accounts().at(kPhone).digest, *AuxiliaryFunc::sha1(std::string("new_pw1")));
}

TEST_F(UserCentreTest, PhoneChangeAnswers) {
    users.addAccount("15490000000", "d");
    struct Case {
        const char* name;
        std::string op;
        int refusal;
        std::string phone, password, code;
        std::string phoneMark, passwordMark, codeMark, alert;
    };
    const std::string fresh = "15470000000";
    const std::vector<Case> cases = {
        {"code: registered number", "bc", 1, "15490000000", "", "", text("phoneNumberExist"), "", "", ""},
        {"code: SMS not sent", "bc", 503, fresh, "", "", "", "", text("messageSendError"), ""},
        {"code: no answer", "bc", -1, fresh, "", "", "", "", "", text("netError")},
        {"code: 410", "bc", 410, fresh, "", "", "", "", "", text("infoOutDate")},
        {"change: wrong code", "ut", 1, fresh, kPassword, "9", "", "", text("verifyCodeIsWrong"), ""},
        {"change: wrong password", "ut", 1, fresh, "wrong_1", "*", "", text("pwdIsWrong"), "", ""},
        {"change: registered number", "ut", 1, "15490000000", kPassword, "1", text("phoneNumberExist"), "", "", ""},
        {"change: no answer", "ut", -1, fresh, kPassword, "1", "", "", "", text("netError")},
        {"change: code 0", "ut", 0, fresh, kPassword, "1", "", "", "", text("noDataReceived")},
        {"change: 406", "ut", 406, fresh, kPassword, "1", "", "", "", text("wrongPhoneNumber")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = show(ChangePhoneNumView::create());
        if (c.refusal != 1) users.refuseNext(c.op, c.refusal, c.refusal < 0 ? 3 : 1);
        typeInto(*form->phoneNumTextField(), c.phone);
        if (c.op == "bc") {
            form->getVerifyCodeBtnClick();
            answered();
            EXPECT_FALSE(form->codeLock().isLocked());
        } else {
            if (c.code == "*") {
                form->getVerifyCodeBtnClick();
                answered();
                closeAlerts();
            }
            typeInto(*form->passwordTextField(), c.password);
            typeInto(*form->verifyCodeTextField(), c.code == "*" ? users.codeFor(fresh).value_or("1") : c.code);
            form->rightButtonItemClicked(nullptr);
            answered();
        }
        EXPECT_EQ(mark(*form->phoneNumTextField()), c.phoneMark);
        EXPECT_EQ(mark(*form->passwordTextField()), c.passwordMark);
        EXPECT_EQ(mark(*form->verifyCodeTextField()), c.codeMark);
        EXPECT_EQ(alertMessages(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
        closeAlerts();
        EXPECT_EQ(users.accounts().count(kPhone), 1u);
        nav->popToViewController(centre.get(), false);
        ui.settle(1);
    }
    // An empty code marks only the code field.
    auto form = show(ChangePhoneNumView::create());
    typeInto(*form->phoneNumTextField(), fresh);
    typeInto(*form->passwordTextField(), kPassword);
    typeInto(*form->verifyCodeTextField(), "");
    form->rightButtonItemClicked(nullptr);
    ui.settle(0.5);
    EXPECT_EQ((std::vector<std::string>{mark(*form->phoneNumTextField()), mark(*form->passwordTextField()),
                                        mark(*form->verifyCodeTextField())}),
              (std::vector<std::string>{"", "", "red"}));
}

TEST_F(UserCentreTest, SessionAnswersLeadToANewLoginScreen) {
    struct Case {
        const char* screen;
        int code;
    };
    // With the user centre on the stack every session alert has the one button "ok".
    const std::vector<Case> cases = {{"nick", 300}, {"nick", 301}, {"password", 300}, {"password", 301},
                                     {"phone", 300}, {"phone", 301}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.code));
        if (!top<UserCenterView>()) {
            nav->popToRootViewController(false);
            ui.settle(1);
            logInAtServer();
        }
        if (std::string(c.screen) == "nick") {
            auto nick = show(NiChengView::create(false));
            users.refuseNext("un", c.code);
            typeInto(nick->input(), "新名字");
            nick->rightButtonItemClicked(nullptr);
        } else if (std::string(c.screen) == "password") {
            auto form = show(ModifyPasswordView::create());
            users.refuseNext("up", c.code);
            typeInto(*form->oldPasswordTextField(), kPassword);
            typeInto(*form->passwordNewTextField(), "new_pw1");
            typeInto(*form->confirmPasswordNewTextField(), "new_pw1");
            form->rightButtonItemClicked(nullptr);
        } else {
            auto form = show(ChangePhoneNumView::create());
            users.refuseNext("ut", c.code);
            typeInto(*form->phoneNumTextField(), "15470000000");
            typeInto(*form->passwordTextField(), kPassword);
            typeInto(*form->verifyCodeTextField(), "1");
            form->rightButtonItemClicked(nullptr);
        }
        answered();
        // Making the text ended the session.
        EXPECT_FALSE(user().isLoggedIn());
        EXPECT_FALSE(more->showsUserCenterItem());
        EXPECT_EQ(alertMessages(), std::vector<std::string>{text(c.code == 300 ? "reLogIn" : "logInAtTheSameTime")});
        ui.tapAlertButton(0);
        ui.settle(1);
        EXPECT_EQ(stack(), (std::vector<std::string>{"MoreView", "UserLoginViewController"}));
        EXPECT_FALSE(top<UserLoginViewController>()->shouldPopup);
    }
}

TEST_F(UserCentreTest, LogOut) {
    EXPECT_EQ(centre->logOutRequest()->isLoading(), false);
    // Cancelling sends nothing and records nothing.
    ui.tap(*centre->logOutButton());
    ui.settle(0.5);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("logOutQuery")});
    ui.tapAlertButton(0);
    ui.settle(1);
    EXPECT_EQ(users.operations().back(), "li");
    EXPECT_TRUE(takeCodes().empty());

    struct Case {
        int refusal;
        std::string shown;
        bool loggedOut;
    };
    const std::vector<Case> cases = {
        {-1, text("netError"), false}, {0, text("logOutFail"), false}, {410, text("logOutFail"), false},
        {300, text("logOutSuccess"), true}, {301, text("logOutSuccess"), true}, {1, text("logOutSuccess"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        if (!top<UserCenterView>()) {
            nav->popToRootViewController(false);
            ui.settle(1);
            logInAtServer();
        }
        if (c.refusal != 1) users.refuseNext("lo", c.refusal, c.refusal < 0 ? 3 : 1);
        ui.tap(*centre->logOutButton());
        ui.settle(0.5);
        ui.tapAlertButton(1);
        answered(0.1);
        EXPECT_EQ(user().isLoggedIn(), !c.loggedOut);
        if (c.loggedOut) {
            // The message waits until the user centre has gone; "MNH" follows it.
            EXPECT_TRUE(alertMessages().empty());
            // The More screen logs its own appearance among them.
            for (int i = 0; i < 40 && std::find(codes->begin(), codes->end(), "MNH") == codes->end(); ++i)
                ui.advance(0.05);
            EXPECT_EQ(stack(), std::vector<std::string>{"MoreView"});
            EXPECT_EQ(alertMessages(), std::vector<std::string>{c.shown});
            const auto recorded = takeCodes();
            ASSERT_GE(recorded.size(), 2u) << testing::PrintToString(recorded);
            EXPECT_EQ(recorded.front(), "MNF");
            EXPECT_NE(std::find(recorded.begin(), recorded.end(), "MNH"), recorded.end());
            EXPECT_FALSE(setting("sessionId"));
            EXPECT_EQ(setting("userId"), "-1");
            EXPECT_FALSE(more->showsUserCenterItem());
        } else {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{c.shown});
            EXPECT_EQ(top<UserCenterView>(), centre);
        }
        ui.settle(1);
        takeCodes();
    }
}

}  // namespace
